#pragma once

#include <QDialog>

// The score reference window.
class TFormuleForm : public QDialog
{
    Q_OBJECT
public:
    explicit TFormuleForm(QWidget *parent = nullptr);
};
