#include "ui/main/programme.h"

void Tprogramform::Image11Click(QObject *)
{
}
