#pragma once

#include <QDialog>

// The about window.
class TProposForm : public QDialog
{
    Q_OBJECT
public:
    explicit TProposForm(QWidget *parent = nullptr);
};
