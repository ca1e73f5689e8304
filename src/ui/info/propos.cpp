#include "ui/info/propos.h"

TProposForm::TProposForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("ProposForm"));
}
