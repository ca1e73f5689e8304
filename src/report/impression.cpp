#include "report/impression.h"

TQuickReportImage::TQuickReportImage(QObject *parent) : QObject(parent) {}
TQuickReportImage1::TQuickReportImage1(QObject *parent) : QObject(parent) {}
TQuickReportImage2::TQuickReportImage2(QObject *parent) : QObject(parent) {}
TQuickReportImage3::TQuickReportImage3(QObject *parent) : QObject(parent) {}
TQuickReportImage4::TQuickReportImage4(QObject *parent) : QObject(parent) {}
