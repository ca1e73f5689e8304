#include "scores/scoredefinition.h"

#include <QTest>

using namespace Quilbran;

// Band look-up at every band edge of each score, and over every total of HAS-BLED.
class TestBands : public QObject
{
    Q_OBJECT
private slots:
    void bands_data();
    void bands();
};

void TestBands::bands_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("sum");
    QTest::addColumn<int>("band");
    QTest::addColumn<double>("risk");
    const int low = int(Band::Low), mid = int(Band::Mid), high = int(Band::High);
    const double hasBledRisk[] = {1.13, 1.02, 1.88, 3.74, 8.7, 12.5, 12.5, 12.5, 12.5, 12.5};
    const int hasBledBand[] = {low, low, mid, high, high, high, high, high, high, high};
    for (int t = 0; t <= 9; ++t)
        QTest::addRow("HAS-BLED %d", t) << 0 << t << hasBledBand[t] << hasBledRisk[t];

    // The others at each edge of a band and at their highest sums.
    struct Edge
    {
        const char *score;
        int page;
        int sum;
        int band;
        double risk;
    };
    const Edge edges[] = {
        {"HEMORR2HAGES", 1, 0, low, 1.9},   {"HEMORR2HAGES", 1, 1, mid, 2.5},   {"HEMORR2HAGES", 1, 2, mid, 5.3},
        {"HEMORR2HAGES", 1, 3, high, 8.4},  {"HEMORR2HAGES", 1, 4, high, 10.4}, {"HEMORR2HAGES", 1, 5, high, 12.3},
        {"HEMORR2HAGES", 1, 12, high, 12.3},
        {"Shireman", 2, 0, low, 0.9},       {"Shireman", 2, 107, low, 0.9},     {"Shireman", 2, 108, mid, 2},
        {"Shireman", 2, 218, mid, 2},       {"Shireman", 2, 219, high, 5.4},    {"Shireman", 2, 417, high, 5.4},
        {"Ducrocq", 3, 0, low, 0.46},       {"Ducrocq", 3, 6, low, 0.46},       {"Ducrocq", 3, 7, mid, 0.95},
        {"Ducrocq", 3, 8, mid, 0.95},       {"Ducrocq", 3, 9, mid, 1.25},       {"Ducrocq", 3, 10, mid, 1.25},
        {"Ducrocq", 3, 11, high, 2.76},     {"Ducrocq", 3, 17, high, 2.76},
        {"Beyth", 4, 0, low, 3},            {"Beyth", 4, 1, mid, 8},            {"Beyth", 4, 2, mid, 8},
        {"Beyth", 4, 3, high, 30},          {"Beyth", 4, 4, high, 30},
        {"ORBIT", 5, 0, low, 2.4},          {"ORBIT", 5, 2, low, 2.4},          {"ORBIT", 5, 3, mid, 4.7},
        {"ORBIT", 5, 4, high, 8.1},         {"ORBIT", 5, 7, high, 8.1},
        {"ATRIA", 6, 0, low, 0.76},         {"ATRIA", 6, 3, low, 0.76},         {"ATRIA", 6, 4, mid, 2.62},
        {"ATRIA", 6, 5, high, 5.76},        {"ATRIA", 6, 10, high, 5.76},
    };
    for (const Edge &e : edges)
        QTest::addRow("%s %d", e.score, e.sum) << e.page << e.sum << e.band << e.risk;
}

void TestBands::bands()
{
    QFETCH(int, page);
    QFETCH(int, sum);
    QFETCH(int, band);
    QFETCH(double, risk);
    const BandRow &row = bandFor(sheetDefinitions()[page]->bands, sum);
    QCOMPARE(int(row.band), band);
    QCOMPARE(row.risk, risk);
}

QTEST_GUILESS_MAIN(TestBands)
#include "tst_bands.moc"
