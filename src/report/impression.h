#pragma once

#include <QObject>

// The report forms, one per score. Never shown; they exist to be printed.
class TQuickReportImage : public QObject
{
    Q_OBJECT
public:
    explicit TQuickReportImage(QObject *parent = nullptr);
};
class TQuickReportImage1 : public QObject
{
    Q_OBJECT
public:
    explicit TQuickReportImage1(QObject *parent = nullptr);
};
class TQuickReportImage2 : public QObject
{
    Q_OBJECT
public:
    explicit TQuickReportImage2(QObject *parent = nullptr);
};
class TQuickReportImage3 : public QObject
{
    Q_OBJECT
public:
    explicit TQuickReportImage3(QObject *parent = nullptr);
};
class TQuickReportImage4 : public QObject
{
    Q_OBJECT
public:
    explicit TQuickReportImage4(QObject *parent = nullptr);
};
