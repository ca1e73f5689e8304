#include "scores/scoredefinition.h"

#include <QTest>

// Band look-up over every reachable total of each score.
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
