#include "scores/summary.h"

#include <QTest>

#include <vector>

using namespace Quilbran;

Q_DECLARE_METATYPE(Identity)

// The result in words: the risk figure, the class line of the printed page, the plain-text summary
// and the file name proposed for a saved page.
class TestSummary : public QObject
{
    Q_OBJECT
private slots:
    void riskText_data();
    void riskText();
    void riskClassLine_data();
    void riskClassLine();
    void summary_data();
    void summary();
    void fileName_data();
    void fileName();
};

namespace {

const QLocale kFrench(QLocale::French, QLocale::France);

// Answers in row order from "on-": o = oui, n = non, - = unanswered.
std::vector<Answer> parse(const QString &text)
{
    std::vector<Answer> answers;
    for (const QChar c : text)
        answers.push_back(c == u'o' ? Answer::Yes : c == u'n' ? Answer::No : Answer::Unanswered);
    return answers;
}

const Identity kSample{QStringLiteral("HEMORRAGIE"), QStringLiteral("Jean Pierre"), QStringLiteral("18/05/1965"),
                       QStringLiteral("20/12/2026")};
const QString kProgramme = QStringLiteral("QUILBRAN 1.0");
const QString kSampleLine = QStringLiteral("HEMORRAGIE Jean Pierre, né(e) le 18/05/1965 — évalué le 20/12/2026 — QUILBRAN 1.0");

} // namespace

void TestSummary::riskText_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("risk");
    QTest::addColumn<QString>("text");
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("two decimals") << kFrench << 1.88 << "1,88";
    QTest::newRow("one decimal") << kFrench << 8.7 << "8,7";
    QTest::newRow("whole") << kFrench << 30.0 << "30";
    QTest::newRow("below one") << kFrench << 0.46 << "0,46";
    QTest::newRow("third decimal rounded") << kFrench << 1.125 << "1,13";
    QTest::newRow("rounds to whole") << kFrench << 1.999 << "2";
    QTest::newRow("point in English") << en << 1.88 << "1.88";
    QTest::newRow("grouped in English") << en << 1234.5 << "1,234.5";
}

void TestSummary::riskText()
{
    QFETCH(QLocale, locale);
    QFETCH(double, risk);
    QFETCH(QString, text);
    QCOMPARE(::riskText(risk, locale), text);
}

void TestSummary::riskClassLine_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("sum");
    QTest::addColumn<QString>("line");
    QTest::newRow("HAS-BLED 2") << 0 << 2
                                << "Risque hémorragique intermédiaire : 1,88 hémorragies majeures pour 100 "
                                   "patients-années (Pisters 2010)";
    QTest::newRow("HAS-BLED 0") << 0 << 0
                                << "Risque hémorragique faible : 1,13 hémorragies majeures pour 100 patients-années "
                                   "(Pisters 2010)";
    QTest::newRow("HEMORR2HAGES 12") << 1 << 12
                                     << "Risque hémorragique élevé : 12,3 hémorragies pour 100 patients-années sous "
                                        "warfarine (Gage 2006)";
    QTest::newRow("Shireman 218") << 2 << 218
                                  << "Risque hémorragique intermédiaire : 2 % de patients avec hémorragie majeure hospitalisée "
                                     "(Shireman 2006)";
    QTest::newRow("Shireman 219") << 2 << 219
                                  << "Risque hémorragique élevé : 5,4 % de patients avec hémorragie majeure hospitalisée (Shireman 2006)";
    QTest::newRow("Ducrocq 4") << 3 << 4
                               << "Risque hémorragique faible : 0,46 % d'hémorragies graves à 2 ans (Ducrocq 2010, grille "
                                  "simplifiée)";
    QTest::newRow("Beyth 3") << 4 << 3
                             << "Risque hémorragique élevé : 30 % d'hémorragies majeures à 12 mois (Beyth 1998, d'après "
                                "Fang 2011)";
    QTest::newRow("ORBIT 3") << 5 << 3
                             << "Risque hémorragique intermédiaire : 4,7 hémorragies majeures pour 100 patients-années "
                                "(O'Brien 2015)";
    QTest::newRow("ATRIA 5") << 6 << 5
                             << "Risque hémorragique élevé : 5,76 % d'hémorragies majeures par an (Fang 2011)";
}

void TestSummary::riskClassLine()
{
    QFETCH(int, page);
    QFETCH(int, sum);
    QFETCH(QString, line);
    const ScoreDefinition &def = *sheetDefinitions()[std::size_t(page)];
    Evaluation result;
    result.sum = sum;
    result.divisor = def.divisor;
    result.band = bandFor(def.bands, sum);
    QCOMPARE(::riskClassLine(def, result, kFrench), line);
}

void TestSummary::summary_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("answers");
    QTest::addColumn<Identity>("identity");
    QTest::addColumn<QString>("text");

    QTest::newRow("HAS-BLED at start")
        << 0 << "onnnnnnno" << kSample
        << "HAS-BLED : 2 — risque intermédiaire (1,88 hémorragies majeures pour 100 patients-années, Pisters 2010)\n"
           "Facteurs présents : HTA non contrôlée (PAS > 160 mmHg) ; Consommation excessive d'alcool\n" + kSampleLine;
    QTest::newRow("HAS-BLED nothing present")
        << 0 << "nnnnnnnnn" << kSample
        << "HAS-BLED : 0 — risque faible (1,13 hémorragies majeures pour 100 patients-années, Pisters 2010)\n"
           "Facteurs présents : aucun\n" + kSampleLine;
    // The drugs row is read last but stands before the alcohol row: the words follow the screen.
    QTest::newRow("HAS-BLED screen order, caption trimmed")
        << 0 << "nonnnnnoo" << kSample
        << "HAS-BLED : 3 — risque élevé (3,74 hémorragies majeures pour 100 patients-années, Pisters 2010)\n"
           "Facteurs présents : Dysfonction hépatique ; Prise d' antiagrégants ou d' antiinflammatoires ; "
           "Consommation excessive d'alcool\n" + kSampleLine;
    QTest::newRow("HEMORR2HAGES unanswered item")
        << 1 << "nonnnnno-nn" << kSample
        << "HEMORR2HAGES : 2 — risque intermédiaire (5,3 hémorragies pour 100 patients-années sous warfarine, "
           "Gage 2006)\n"
           "Facteurs présents : Abus d'alcool ; Anémie\n"
           "Sans réponse : Facteurs génétiques\n" + kSampleLine;
    // A record names what counts, where the sheet's caption says more, or less, than that.
    QTest::newRow("HAS-BLED bleeding item with its predisposition")
        << 0 << "nnnnonnnn" << kSample
        << "HAS-BLED : 1 — risque faible (1,02 hémorragies majeures pour 100 patients-années, Pisters 2010)\n"
           "Facteurs présents : Antécédent hémorragique ou prédisposition au saignement (anémie, diathèse)\n"
           + kSampleLine;
    QTest::newRow("HEMORR2HAGES criteria of cancer, platelets and hypertension")
        << 1 << "nnononon-nn" << kSample
        << "HEMORR2HAGES : 3 — risque élevé (8,4 hémorragies pour 100 patients-années sous warfarine, Gage 2006)\n"
           "Facteurs présents : Cancer métastatique récent ; Thrombopénie < 75 G/l ou fonction plaquettaire "
           "diminuée (dont aspirine, antiagrégant ou AINS) ; HTA non contrôlée (dernière PAS > 160 mmHg)\n"
           "Sans réponse : Facteurs génétiques\n" + kSampleLine;
    QTest::newRow("Shireman weighted total")
        << 2 << "nonon-nn" << kSample
        << "Shireman : 1,29 — risque intermédiaire (2 % de patients avec hémorragie majeure hospitalisée, Shireman 2006)\n"
           "Facteurs présents : Abus d'alcool ou de drogues ; Antécédents hémorragiques\n"
           "Sans réponse : Sexe féminin\n" + kSampleLine;
    QTest::newRow("Ducrocq")
        << 3 << "onnnnnnnnn" << kSample
        << "Ducrocq (REACH) : 2 — risque faible (0,46 % d'hémorragies graves à 2 ans, Ducrocq 2010, grille simplifiée)\n"
           "Facteurs présents : Age supérieur à 65 ans\n" + kSampleLine;
    QTest::newRow("Beyth one linked item")
        << 4 << "nnonnon" << kSample
        << "Beyth : 2 — risque intermédiaire (8 % d'hémorragies majeures à 12 mois, Beyth 1998, d'après Fang 2011)\n"
           "Facteurs présents : Antécédents de saignement gastro intestinal ; "
           "Créatinine sérique supérieure à 133 µmol/l\n" + kSampleLine;
    QTest::newRow("no names, no birth date")
        << 4 << "nnnnnnn"
        << Identity{QString(), QString(), QStringLiteral("  /  /    "), QStringLiteral("20/12/2026")}
        << "Beyth : 0 — risque faible (3 % d'hémorragies majeures à 12 mois, Beyth 1998, d'après Fang 2011)\n"
           "Facteurs présents : aucun\n"
           "évalué le 20/12/2026 — QUILBRAN 1.0";
    QTest::newRow("birth date without a name")
        << 4 << "nnnnnnn"
        << Identity{QString(), QString(), QStringLiteral("  /  /1950"), QStringLiteral("20/12/2026")}
        << "Beyth : 0 — risque faible (3 % d'hémorragies majeures à 12 mois, Beyth 1998, d'après Fang 2011)\n"
           "Facteurs présents : aucun\n"
           "né(e) le   /  /1950 — évalué le 20/12/2026 — QUILBRAN 1.0";
}

void TestSummary::summary()
{
    QFETCH(int, page);
    QFETCH(QString, answers);
    QFETCH(Identity, identity);
    QFETCH(QString, text);
    const ScoreDefinition &def = *sheetDefinitions()[std::size_t(page)];
    const std::vector<Answer> parsed = parse(answers);
    QCOMPARE(qsizetype(parsed.size()), qsizetype(def.items.size()));
    const Evaluation result = evaluate(def, parsed);
    QCOMPARE(resultSummary(def, parsed, result, identity, kProgramme, false, kFrench), text);
}

void TestSummary::fileName_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<Identity>("identity");
    QTest::addColumn<QString>("name");
    QTest::newRow("sample") << 0 << kSample << "QUILBRAN HAS-BLED HEMORRAGIE Jean Pierre 2026-12-20.pdf";
    QTest::newRow("parentheses kept") << 3 << kSample
                                      << "QUILBRAN Ducrocq (REACH) HEMORRAGIE Jean Pierre 2026-12-20.pdf";
    QTest::newRow("refused characters")
        << 2
        << Identity{QStringLiteral("DU/PONT\\: *?"), QStringLiteral("\"Lé<o>|\tn\""), {},
                           QStringLiteral(" 5/ 3/2026")}
        << "QUILBRAN Shireman DU_PONT__ __ _Lé_o__ n_ 2026-03-05.pdf";
    QTest::newRow("empty names and date")
        << 4 << Identity{QStringLiteral("  "), {}, {}, QStringLiteral("  /  /    ")}
        << "QUILBRAN Beyth.pdf";
    QTest::newRow("impossible date left out")
        << 4 << Identity{QStringLiteral("MARTIN"), {}, {}, QStringLiteral("99/99/2026")}
        << "QUILBRAN Beyth MARTIN.pdf";
    QTest::newRow("trailing dots") << 1 << Identity{QStringLiteral("MARTIN"), QStringLiteral("J..."), {}, {}}
                                   << "QUILBRAN HEMORR2HAGES MARTIN J.pdf";
    // At most 255 bytes: each name shortened to its share, the score and the date kept.
    const QString exam = QStringLiteral("20/12/2026");
    QTest::newRow("long names, 255 bytes")
        << 0 << Identity{QString(300, u'A'), QString(300, u'é'), {}, exam}
        << QStringLiteral("QUILBRAN HAS-BLED ") + QString(111, u'A') + u' ' + QString(55, u'é')
               + QStringLiteral(" 2026-12-20.pdf");
    const QString family = QStringLiteral("👨‍👩‍👧");
    QTest::newRow("long name of emoji, none cut")
        << 0 << Identity{family.repeated(100), QStringLiteral("Jean"), {}, exam}
        << QStringLiteral("QUILBRAN HAS-BLED ") + family.repeated(12) + QStringLiteral(" Jean 2026-12-20.pdf");
}

void TestSummary::fileName()
{
    QFETCH(int, page);
    QFETCH(Identity, identity);
    QFETCH(QString, name);
    QCOMPARE(reportFileName(*sheetDefinitions()[std::size_t(page)], identity), name);
    QVERIFY(name.toUtf8().size() <= kMaxFileNameBytes);
}

QTEST_APPLESS_MAIN(TestSummary)
#include "tst_summary.moc"
