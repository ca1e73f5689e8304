#include "ui/info/formules.h"

TFormuleForm::TFormuleForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FormuleForm"));
}
