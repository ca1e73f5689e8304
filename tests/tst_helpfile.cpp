// The compiled help file as the build makes it, read back through the viewer's own chmlib path:
// every topic is in it, the contents and the index lead to real topics, each score's topic states
// exactly the items, points, bands and risks the program computes, and broken files are refused.
#include "helpviewer/chmfile.h"
#include "helpviewer/chmstructure.h"
#include "widgets/maskeddateedit.h"
#include "ui/info/helplauncher.h"
#include "scores/doacdose.h"
#include "scores/evaluation.h"
#include "scores/numbertext.h"
#include "scores/strokerisk.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <iterator>

using namespace Quilbran;

namespace {

// Topic of each sheet, in notebook page order.
constexpr const char *kScoreTopics[] = {"/hasbled.html", "/hemorr2hages.html", "/shireman.html", "/ducrocq.html",
                                        "/beyth.html",   "/orbit.html",        "/atria.html"};
// Tests use one page number to index both this array and sheetDefinitions(), so a sheet added
// without its topic stops the build here. Only the count is checked; the order has to be kept by
// hand.
static_assert(std::size(kScoreTopics) == kSheetCount);

// Points and sums are held as whole numbers multiplied by the sheet's divisor. This turns one back
// into the figure a French reader sees: 5 with divisor 2 gives "2,5", and 4 with divisor 2 gives
// "2", because the 'g' format drops trailing zeros.
QString frenchNumber(std::int32_t value, int divisor)
{
    if (divisor == 1)
        return QString::number(value);
    // Fifteen significant digits are few enough to hide the binary rounding of a fraction, so 3
    // divided by 10 is written 0.3 before the comma replaces the point.
    QString text = QString::number(static_cast<double>(value) / divisor, 'g', 15);
    return text.replace(u'.', u',');
}

// Tags vanish without leaving a space, so "un<br>deux" becomes "undeux". A caller that needs the
// gap must replace the break first, as lastCellsOfRows does.
QString stripTags(QString html)
{
    // The negated class also matches line breaks, so a tag spread over two lines is removed whole.
    html.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    return html.simplified();
}

// The table rows of a page, each as its cells' texts without tags (entities left as written).
QList<QStringList> tableRows(const QString &html)
{
    QList<QStringList> rows;
    // The lazy group stops at the nearest closing tag, which keeps one match to one row, and the
    // dot option lets a row run over several lines. Only a bare <tr> matches; a row tag with
    // attributes is passed over.
    static const QRegularExpression row(QStringLiteral("<tr>(.*?)</tr>"),
                                        QRegularExpression::DotMatchesEverythingOption);
    // Header cells match as well as data cells, so a table's heading row is in the result too.
    // Callers tell rows apart by their number of cells and their texts.
    static const QRegularExpression cell(QStringLiteral("<t[dh][^>]*>(.*?)</t[dh]>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    for (auto it = row.globalMatch(html); it.hasNext();) {
        QStringList cells;
        for (auto c = cell.globalMatch(it.next().captured(1)); c.hasNext();)
            cells << stripTags(c.next().captured(1));
        rows << cells;
    }
    return rows;
}

// The text of the last cell of every table row holding a cell `caption`, line breaks as spaces and
// &lt; &gt; as the characters.
QStringList lastCellsOfRows(const QString &html, const QString &caption)
{
    static const QRegularExpression rowPattern(QStringLiteral("<tr>(.*?)</tr>"),
                                               QRegularExpression::DotMatchesEverythingOption);
    QStringList cells;
    for (auto it = rowPattern.globalMatch(html); it.hasNext();) {
        QString row = it.next().captured(1);
        // The caption has to fill the end of a cell right after a tag: "Anémie" is found in
        // "<td>Anémie</td>" but not in "<td>Anémie sévère</td>". The test is made on the raw row,
        // before any tag is removed.
        if (!row.contains(QStringLiteral(">%1</td>").arg(caption)))
            continue;
        // Must come before stripTags, which would otherwise join the last word of one line to the
        // first of the next. Callers compare with simplified() definitions, where a line break has
        // likewise become one space.
        row.replace(QLatin1String("<br>"), QLatin1String(" "));
        // Cutting from the last "<td" leaves just the final cell, whose own tags stripTags then
        // removes.
        QString text = stripTags(row.mid(row.lastIndexOf(QLatin1String("<td"))));
        // The entities are decoded only after the tags are gone. Done earlier, a text with "<" and
        // a later ">" would look like a tag and lose everything between them.
        cells << text.replace(QLatin1String("&lt;"), QLatin1String("<")).replace(QLatin1String("&gt;"), QLatin1String(">"));
    }
    return cells;
}

// Visits depth first, a parent before its children, so the order is that of the lists as read from
// top to bottom.
void walk(const QList<SitemapEntry> &entries, const std::function<void(const SitemapEntry &)> &visit)
{
    for (const SitemapEntry &entry : entries) {
        visit(entry);
        walk(entry.children, visit);
    }
}

// iconv, outside the program, converts between UTF-8 and the file's code page.
QByteArray iconv(const QByteArray &bytes, const char *from, const char *to)
{
    QProcess process;
    process.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QString::fromLatin1(from), QStringLiteral("-t"),
                                             QString::fromLatin1(to)});
    // An iconv that cannot be started gives an empty result, the same as a failed conversion. The
    // callers that need the text then fail on their own comparison or emptiness check.
    if (!process.waitForStarted())
        return {};
    process.write(bytes);
    // iconv reads until the end of its input. Without closing the channel it would keep waiting
    // for more, and waitForFinished would run into its timeout.
    process.closeWriteChannel();
    process.waitForFinished();
    // A character that has no place in the target code page makes iconv exit with an error, and
    // its partial output is then dropped instead of being compared.
    return process.exitCode() == 0 ? process.readAllStandardOutput() : QByteArray();
}

QByteArray windows1252(const QByteArray &utf8)
{
    return iconv(utf8, "UTF-8", "WINDOWS-1252");
}

QString fromWindows1252(const QByteArray &bytes)
{
    return QString::fromUtf8(iconv(bytes, "WINDOWS-1252", "UTF-8"));
}

// The names of a sitemap as an outside reader takes them: every Name value, as written.
QStringList sitemapNames(const QString &html)
{
    // Entities are deliberately not decoded here, so that a name written "An&eacute;mie" comes
    // back as such and the caller can object to it. The viewer's parser does decode them and would
    // hide the difference.
    static const QRegularExpression name(QStringLiteral("<param name=\"Name\" value=\"([^\"]*)\">"),
                                         QRegularExpression::CaseInsensitiveOption);
    QStringList names;
    for (auto it = name.globalMatch(html); it.hasNext();)
        names << it.next().captured(1);
    return names;
}

} // namespace

// Reads one compiled help file, opened once and shared by the tests. Qt Test runs initTestCase
// first and, if it fails, runs none of the other tests, which is why they use m_chm without
// checking it. Each slot ending in _data fills the table for the test of the same name, which then
// runs once per row. Expected values come mostly from the program's own score, stroke and dose
// tables, so a changed figure there fails here until the help text follows.
class TestHelpFile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void systemRecord();
    void everySourceIsCompiled();
    void topicsAreUtf8();
    void contentsAndIndexLeadToTopics();
    void linksBetweenTopicsResolve();
    void scoreTopicStatesTheProgramsTable_data();
    void scoreTopicStatesTheProgramsTable();
    void everyItemHasItsDefinition();
    void strokeTopicStatesTheScores_data();
    void strokeTopicStatesTheScores();
    void doseTopicStatesEveryCriterion();
    void factorsTableNamesTheSheetsItems();
    void mendedTexts_data();
    void mendedTexts();
    void indexHasEveryScoreAndRiskFactor_data();
    void indexHasEveryScoreAndRiskFactor();
    void sitemapParsing_data();
    void sitemapParsing();
    void brokenFilesAreRefused_data();
    void brokenFilesAreRefused();
    void craftedFilesAreRefused_data();
    void craftedFilesAreRefused();
    void onlyTheShippedFileHasTheShippedDigest();
    void independentReaderSeesPlainNames_data();
    void independentReaderSeesPlainNames();

private:
    // Gives an empty string when the topic cannot be read. Tests that search the page for wording
    // check for emptiness first, because a check that some text is absent would pass on an empty
    // page.
    QString topic(const QString &path) const;
    // Owned by the test object, set in initTestCase and only read from afterwards.
    std::unique_ptr<ChmFile> m_chm;
};

void TestHelpFile::initTestCase()
{
    // Beside the test programs, as the program finds it beside itself.
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("quilbran.chm"));
    // Checked apart from opening, so that a file that was never built is reported with its path
    // and not mistaken for one the reader refuses.
    QVERIFY2(QFile::exists(path), qPrintable(path));
    m_chm = ChmFile::open(path);
    QVERIFY(m_chm);
}

QString TestHelpFile::topic(const QString &path) const
{
    const std::optional<QByteArray> bytes = m_chm->read(path);
    return bytes ? QString::fromUtf8(*bytes) : QString();
}

void TestHelpFile::systemRecord()
{
    QCOMPARE(m_chm->title(), QStringLiteral("Aide de QUILBRAN"));
    QCOMPARE(m_chm->defaultTopic(), QStringLiteral("accueil.html"));
    // A title record can name a topic that was never compiled. These three checks make sure that
    // the start page, the contents and the index it names are really in the file.
    QVERIFY(m_chm->contains(m_chm->defaultTopic()));
    QVERIFY(m_chm->contains(m_chm->contentsFile()));
    QVERIFY(m_chm->contains(m_chm->indexFile()));
}

void TestHelpFile::everySourceIsCompiled()
{
    // The directory is a string macro set by the build, so the comparison is made with the very
    // sources the help was compiled from.
    const QDir sources(QStringLiteral(QUILBRAN_HELP_SOURCE_DIR));
    const QStringList names = sources.entryList({QStringLiteral("*.html"), QStringLiteral("*.css"),
                                                 QStringLiteral("*.hhc"), QStringLiteral("*.hhk")},
                                                QDir::Files);
    // A wrong or empty directory would give an empty list, and the loop below would then pass
    // without comparing anything.
    QVERIFY(names.size() > 15);
    for (const QString &name : names) {
        QFile source(sources.filePath(name));
        QVERIFY(source.open(QIODevice::ReadOnly));
        // The source's bare file name, without a leading slash, is used as the name inside the
        // compiled file.
        const std::optional<QByteArray> compiled = m_chm->read(name);
        QVERIFY2(compiled, qPrintable(name));
        QByteArray expected = source.readAll();
        // The contents and the index go into the file in its declared code page.
        if (name.endsWith(QLatin1String(".hhc")) || name.endsWith(QLatin1String(".hhk")))
            expected = windows1252(expected);
        // Compared byte for byte, so a changed line ending or a re-encoded letter counts as a
        // difference too.
        QVERIFY2(*compiled == expected, qPrintable(name));
    }
}

// Checks three things in each topic: that it declares UTF-8, that its bytes decode as UTF-8, and
// that it shows no sign of double conversion. The last needs its own check because such text is
// valid UTF-8: "é" is the bytes C3 A9, which read as Windows-1252 and encoded again become "Ã©".
void TestHelpFile::topicsAreUtf8()
{
    for (const QString &name : m_chm->files()) {
        if (!name.endsWith(QLatin1String(".html")))
            continue;
        const QByteArray bytes = *m_chm->read(name);
        QVERIFY2(bytes.contains("charset=utf-8"), qPrintable(name));
        // A decoder keeps its state and its error flag between calls, so each topic gets a new one
        // and an error is reported against the right file.
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8(bytes);
        QVERIFY2(!utf8.hasError(), qPrintable(name));
        // No text was saved in another code page and converted twice.
        QVERIFY2(!text.contains(QStringLiteral("Ã")), qPrintable(name));
    }
    // The loop would pass if the accents had simply been lost, so one accented phrase is looked
    // for outright.
    QVERIFY(topic(QStringLiteral("/hasbled.html")).contains(QStringLiteral("Hypertension artérielle")));
}

// The contents and the index are held to different rules: both must lead to existing topics and
// anchors, but only the contents must reach every HTML topic.
void TestHelpFile::contentsAndIndexLeadToTopics()
{
    const QList<SitemapEntry> contents = m_chm->contents();
    const QList<SitemapEntry> index = m_chm->index();
    // Lower limits that guard against a parser returning little or nothing, in which case the
    // walks below would have nothing to check.
    QVERIFY(contents.size() > 5);
    QVERIFY(index.size() > 40);

    QSet<QString> listed;
    // A failed QVERIFY2 returns from this lambda only. The failure is recorded and the walk goes
    // on, so several bad entries can be reported in one run.
    auto check = [this, &listed](const SitemapEntry &entry) {
        QVERIFY2(!entry.local.isEmpty(), qPrintable(entry.name));
        const QString path = ChmFile::objectPath(entry.local);
        QVERIFY2(m_chm->contains(path), qPrintable(entry.local));
        // Splits off the anchor: in "x.html#p" the hash is at 6 and the anchor is "p", so the page
        // must hold name="p". An entry without a hash needs only its page.
        if (const qsizetype hash = entry.local.indexOf(u'#'); hash >= 0) {
            const QString anchor = entry.local.mid(hash + 1);
            QVERIFY2(topic(path).contains(QStringLiteral("name=\"%1\"").arg(anchor)), qPrintable(entry.local));
        }
        listed.insert(path);
    };
    walk(contents, check);
    // Has to stand between the two walks. The index walk adds to the same set, and after it a
    // topic reachable from the index alone would count as listed in the contents.
    for (const QString &name : m_chm->files()) {
        if (name.endsWith(QLatin1String(".html")))
            QVERIFY2(listed.contains(name), qPrintable(name + QStringLiteral(" is missing from the contents")));
    }
    walk(index, check);
}

void TestHelpFile::linksBetweenTopicsResolve()
{
    static const QRegularExpression href(QStringLiteral("href=\"([^\"]+)\""));
    for (const QString &name : m_chm->files()) {
        if (!name.endsWith(QLatin1String(".html")))
            continue;
        for (auto it = href.globalMatch(topic(name)); it.hasNext();) {
            const QString target = it.next().captured(1);
            // A colon marks an address with a scheme, such as a web or mail link, which leads out
            // of the help and has no object to find in the file.
            if (target.contains(u':'))
                continue;
            QVERIFY2(m_chm->contains(target), qPrintable(name + QStringLiteral(" -> ") + target));
        }
    }
}

// The page column indexes both kScoreTopics and sheetDefinitions(). The journal keeps its italic
// tags because it is searched for in the raw HTML, not in stripped text.
void TestHelpFile::scoreTopicStatesTheProgramsTable_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("author");
    QTest::addColumn<QString>("journal");
    QTest::newRow("HAS-BLED") << 0 << "Pisters R" << "<i>Chest</i> 2010";
    QTest::newRow("HEMORR2HAGES") << 1 << "Gage BF" << "<i>Am Heart J</i> 2006";
    QTest::newRow("Shireman") << 2 << "Shireman TI" << "<i>Chest</i> 2006";
    QTest::newRow("Ducrocq") << 3 << "Ducrocq G" << "<i>Eur Heart J</i> 2010";
    QTest::newRow("Beyth") << 4 << "Beyth RJ" << "<i>Am J Med</i> 1998";
    QTest::newRow("ORBIT") << 5 << "O'Brien EC" << "<i>Eur Heart J</i> 2015";
    QTest::newRow("ATRIA") << 6 << "Fang MC" << "<i>J Am Coll Cardiol</i> 2011";
}

// Goes from the program to the page: for each item and band of the sheet's definition it works out
// the text the help should show and looks for it. A topic that is out of step with the scoring
// code therefore fails with the item or row named.
void TestHelpFile::scoreTopicStatesTheProgramsTable()
{
    QFETCH(int, page);
    QFETCH(QString, author);
    QFETCH(QString, journal);
    const ScoreDefinition &def = *sheetDefinitions()[page];
    const QString html = topic(QString::fromLatin1(kScoreTopics[page]));
    QVERIFY(!html.isEmpty());
    const QList<QStringList> rows = tableRows(html);

    // Every item of the sheet, with the points it is worth in the cell beside it.
    for (const RiskItem &item : def.items) {
        // Cell texts were simplified by stripTags, so the caption must lose its outer spaces as
        // well or the exact comparison would miss it.
        const QString caption = QString::fromUtf8(item.caption).trimmed();
        const QString points = frenchNumber(item.points, def.divisor);
        bool found = false;
        for (const QStringList &cells : rows) {
            // An exact match of a whole cell. Rows without the caption give -1 and are passed
            // over.
            const qsizetype at = cells.indexOf(caption);
            // The points are the first word of the next cell, so "2 points" is compared as "2".
            // The bound covers a caption standing in the row's last cell, and value(0) gives an
            // empty string for an empty cell.
            if (at >= 0 && at + 1 < cells.size()
                && cells.at(at + 1).split(u' ', Qt::SkipEmptyParts).value(0) == points)
                found = true;
        }
        QVERIFY2(found, qPrintable(caption + QStringLiteral(" = ") + points));

        // Its definition, line for line, in the row's last cell: the help says what the sheet says.
        const QString definition = QString::fromUtf8(item.definition).simplified();
        QVERIFY2(lastCellsOfRows(html, caption).contains(definition), qPrintable(caption + QStringLiteral(": ") + definition));
    }

    // The band table, row for row: where the row starts, its band, its risk.
    QList<QStringList> bandRows;
    // Band rows are recognised by their shape, three cells with the last ending in a percentage.
    // The entity is compared as written because tableRows leaves entities alone.
    for (const QStringList &cells : rows) {
        if (cells.size() == 3 && cells.at(2).endsWith(QLatin1String("&nbsp;%")))
            bandRows << cells;
    }
    // The loop below pairs row i with band i, so the counts must be equal before it indexes the
    // definition.
    QCOMPARE(bandRows.size(), qsizetype(def.bands.size()));
    // The sum with every item answered "oui", in the same multiplied units as fromSum. It serves
    // as the end of the last band on the sheets whose items can all be present together.
    std::int32_t max = 0;
    for (const RiskItem &item : def.items)
        max += item.points;
    for (qsizetype i = 0; i < bandRows.size(); ++i) {
        // Worked example with divisor 2: a band from 5 followed by one from 9 ends at 8, so its
        // row must name "2,5" and "4".
        const BandRow &band = def.bands[i];
        const QStringList &cells = bandRows.at(i);
        const QString row = cells.join(QLatin1String(" | "));
        const QString risk = QString::number(band.risk, 'g', 15).replace(u'.', u',');
        QCOMPARE(cells.at(2), risk + QStringLiteral("&nbsp;%"));
        QCOMPARE(cells.at(1), QString::fromUtf8(bandWord(band.band)));
        // Split into words so that a number has to stand alone: looking for "1" must not succeed
        // inside "10" or "1,5".
        const QStringList words = cells.at(0).split(u' ', Qt::SkipEmptyParts);
        // A band starting at 0 may be worded by its upper limit alone, so its start is not
        // demanded.
        if (band.fromSum > 0)
            QVERIFY2(words.contains(frenchNumber(band.fromSum, def.divisor)), qPrintable(row));
        // The row ends where the next begins, the last one with the largest total the sheet can
        // make (Beyth's linked items hold it to 4).
        const std::int32_t last = i + 1 < bandRows.size() ? def.bands[i + 1].fromSum - 1 : (page == 4 ? 4 : max);
        // Only the last row may be left open, as in "4 ou plus"; it then need not name the largest
        // total.
        const bool openEnded = i + 1 == bandRows.size() && words.contains(QLatin1String("plus"));
        // A row may give the first total it excludes instead of the last it includes. For a band
        // ending at 2 with divisor 1, "inférieur à 3" is accepted because 3 is last + 1.
        const bool below = words.value(0) == QStringLiteral("inférieur")
                           && words.contains(frenchNumber(last + 1, def.divisor));
        // A band of a single total has no separate end to name, and the two wordings above have
        // already covered theirs.
        if (last != band.fromSum && !openEnded && !below)
            QVERIFY2(words.contains(frenchNumber(last, def.divisor)), qPrintable(row));
    }

    QVERIFY(html.contains(author));
    QVERIFY(html.contains(journal));
    QVERIFY(html.contains(QLatin1String("jugement clinique")));
}

void TestHelpFile::strokeTopicStatesTheScores_data()
{
    QTest::addColumn<int>("score");
    QTest::addColumn<int>("rateColumn"); // the cell of the rates table, after the total
    QTest::newRow("CHA2DS2-VA") << 0 << 1;
    QTest::newRow("CHA2DS2-VASc") << 1 << 2;
}

// The stroke topic gives each score's items with their points and definitions as the engine has
// them, the advice of every row, and every rate the program shows at its total; the rates the
// program keeps back are not shown.
void TestHelpFile::strokeTopicStatesTheScores()
{
    QFETCH(int, score);
    QFETCH(int, rateColumn);
    // Bound by reference to the program's own table, so nothing about the score is repeated in the
    // test.
    const StrokeScoreDefinition &def = score == 0 ? cha2ds2VaDefinition() : cha2ds2VascDefinition();
    const QString html = topic(QStringLiteral("/risqueavc.html"));
    QVERIFY(!html.isEmpty());
    const QString name = QString::fromUtf8(def.scoreName);
    // Each score's item table follows its own heading.
    const qsizetype from = html.indexOf(QStringLiteral("<h2>%1 (").arg(name));
    QVERIFY(from >= 0);
    // Cut at the first table end after the heading, so that a row of the other score's table
    // cannot stand in for one missing here.
    const QString section = html.mid(from, html.indexOf(QLatin1String("</table>"), from) - from);
    const QList<QStringList> rows = tableRows(section);
    for (const StrokeItem &item : def.items) {
        const QString caption = QString::fromUtf8(item.caption);
        // The letter, caption and points must be the row's first three cells in this order. The
        // definition is checked separately because it is the last cell and may hold line breaks.
        const QStringList expected{QString::fromUtf8(item.letter), caption, QString::number(item.points)};
        QVERIFY2(std::any_of(rows.begin(), rows.end(), [&expected](const QStringList &cells) { return cells.mid(0, 3) == expected; }),
                 qPrintable(expected.join(u'|')));
        QVERIFY2(lastCellsOfRows(section, caption).contains(QString::fromUtf8(item.definition).simplified()), qPrintable(caption));
    }
    for (const StrokeAdviceRow &row : def.advice)
        QVERIFY2(html.contains(QStringLiteral("<td>%1</td>").arg(QString::fromUtf8(row.text))), row.text);

    const QList<QStringList> allRows = tableRows(html);
    for (const StrokeRate &rate : def.rates) {
        // Searches the tables of the whole page, since the rates table lies outside the section
        // cut above. Three cells with the total in the first pick out its row; "1" does not match
        // "10", as the cell is compared whole.
        const auto at = std::find_if(allRows.begin(), allRows.end(), [&rate](const QStringList &cells) {
            return cells.size() == 3 && cells.at(0) == QString::number(rate.total);
        });
        QVERIFY2(at != allRows.end(), qPrintable(QString::number(rate.total)));
        // Formatted by the program's own riskText with a fixed French locale, so the result does
        // not depend on the language of the machine running the tests.
        const QString shown = riskText(rate.percentPerYear, QLocale(QLocale::French, QLocale::France))
                              + QStringLiteral("&nbsp;% par an");
        // rateFor decides whether the program shows a figure at this total. Where it gives none,
        // the page must say so in words, so a figure the program holds back cannot slip into the
        // help.
        if (rateFor(def, rate.total))
            QCOMPARE(at->at(rateColumn), shown);
        else
            QVERIFY2(at->at(rateColumn).startsWith(QStringLiteral("non affiché")), qPrintable(at->at(rateColumn)));
    }
    QVERIFY(html.contains(QLatin1String("jugement clinique")));
}

// The dose topic has a row for every criterion of the engine's table: its text, its source and its
// grade; and each of the program's verdicts in quotes.
void TestHelpFile::doseTopicStatesEveryCriterion()
{
    // The checks run from the program's table to the page: a rule without its row fails, while an
    // extra row on the page goes unnoticed.
    const QString html = topic(QStringLiteral("/doseaod.html"));
    QVERIFY(!html.isEmpty());
    QList<QStringList> rows = tableRows(html);
    // tableRows leaves entities as written, whereas the rules hold plain characters, so
    // comparisons such as "&lt; 50" are decoded in place first. The tags are already gone, so no
    // "<" can be misread.
    for (QStringList &cells : rows) {
        for (QString &cell : cells)
            cell.replace(QLatin1String("&lt;"), QLatin1String("<")).replace(QLatin1String("&gt;"), QLatin1String(">"));
    }
    for (const DoseRule &rule : doseRules()) {
        const QString text = QString::fromUtf8(rule.text);
        const QString source = QString::fromUtf8(rule.source);
        // Text, source and grade must agree in one and the same row; found separately, they could
        // belong to different criteria. The grade is tested as the start of its cell, so a remark
        // may follow the letter.
        const bool found = std::any_of(rows.begin(), rows.end(), [&](const QStringList &cells) {
            return cells.size() == 4 && cells.at(0) == text && cells.at(2) == source
                   && cells.at(3).startsWith(QChar::fromLatin1(rule.grade));
        });
        QVERIFY2(found, qPrintable(text));
    }
    // The verdicts are listed by hand. One added to the enumeration is checked against the help
    // only once it is added here too.
    for (DoseVerdict verdict : {DoseVerdict::Conform, DoseVerdict::ReducedWithoutCriterion, DoseVerdict::FullDespiteCriteria,
                                DoseVerdict::ContraindicatedAtClearance, DoseVerdict::ContraindicatedDrug,
                                DoseVerdict::DiscouragedDrug, DoseVerdict::NotAnAfDose, DoseVerdict::Undetermined})
        QVERIFY2(html.contains(QStringLiteral("« %1 »").arg(verdictText(verdict))), qPrintable(verdictText(verdict)));
    for (const DoacRegimen &regimen : doacRegimens()) {
        // The program joins parts of a regimen with no-break spaces, while the page is searched
        // with ordinary ones, so they are exchanged before the comparison.
        QVERIFY(html.contains(regimenText(regimen.standardMg, regimen.intakesPerDay).replace(u'\u00a0', u' ')));
        QVERIFY(html.contains(regimenText(regimen.reducedMg, regimen.intakesPerDay).replace(u'\u00a0', u' ')));
    }
    QVERIFY(html.contains(QLatin1String("jugement clinique")));
}

// Every item of every sheet says what counts as "oui": two to four short lines, the last one the
// score's source, as the tooltip and the help show it.
void TestHelpFile::everyItemHasItsDefinition()
{
    // Reads the definitions directly, without the help file: these limits concern the text that
    // the help and the tooltip both take from the sheets.
    for (const ScoreDefinition *def : sheetDefinitions()) {
        for (const RiskItem &item : def->items) {
            // An empty definition splits into one empty line and so fails the lower limit of two.
            // A trailing line break would add an empty last line and fail the comparison with the
            // source.
            const QStringList lines = QString::fromUtf8(item.definition).split(u'\n');
            const QString where = QString::fromUtf8(def->scoreName) + QStringLiteral(": ") + QString::fromUtf8(item.caption);
            QVERIFY2(lines.size() >= 2 && lines.size() <= 4, qPrintable(where));
            QCOMPARE(lines.last(), QString::fromUtf8(def->source));
            for (const QString &line : lines)
                QVERIFY2(!line.trimmed().isEmpty() && line.size() <= 80, qPrintable(where + QStringLiteral(" | ") + line));
        }
    }
}

// The "Facteurs de risque" table: every item it names is a caption of the sheet in its column, and
// the items that cover two factors stand in both rows (HEMORR2HAGES's reduced platelet function in
// the drugs row, HAS-BLED's bleeding item, which includes anaemia, in the anaemia row).
void TestHelpFile::factorsTableNamesTheSheetsItems()
{
    const QString html = topic(QStringLiteral("/facteurs.html"));
    // No dot option here: a factor's row must stand on a single line of the HTML, with its anchor
    // at the start of the first cell. Rows without an anchor, such as a heading, are left out.
    static const QRegularExpression rowPattern(QStringLiteral("<tr><td><a name=\"(\\w+)\"></a>(.*?)</tr>"));
    // The centred cells are the score columns. The factor's own name is in the first cell, which
    // has no such attribute and is not counted.
    static const QRegularExpression cellPattern(QStringLiteral("<td align=\"center\">(.*?)</td>"));
    static const QRegularExpression namePattern(QStringLiteral("<font size=\"-1\">(.*?)</font>"));
    QHash<QString, QStringList> rows; // anchor -> the items named in each score's column, joined by "|"
    for (auto it = rowPattern.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch row = it.next();
        QStringList columns;
        for (auto c = cellPattern.globalMatch(row.captured(2)); c.hasNext();) {
            QStringList names;
            // One cell can name several items of a sheet. The soft hyphens that let the long names
            // break in a narrow column are removed, as the captions have none.
            for (auto n = namePattern.globalMatch(c.next().captured(1)); n.hasNext();)
                names << n.next().captured(1).remove(QStringLiteral("&shy;"));
            columns << names.join(u'|');
        }
        // Empty cells count too, each adding an empty string, so the position of a column stays
        // equal to the page number of its sheet.
        QCOMPARE(columns.size(), qsizetype(kSheetCount));
        for (std::size_t page = 0; page < kSheetCount; ++page) {
            QStringList captions;
            for (const RiskItem &item : sheetDefinitions()[page]->items)
                captions << QString::fromUtf8(item.caption).trimmed();
            // A sheet that does not use the factor has an empty column, which gives no names to
            // check.
            for (const QString &name : columns.at(page).split(u'|', Qt::SkipEmptyParts))
                QVERIFY2(captions.contains(name), qPrintable(row.captured(1) + QStringLiteral(": ") + name));
        }
        rows.insert(row.captured(1), columns);
    }
    // If the page's markup changed, the row pattern would match nothing and the loop would check
    // nothing; this limit turns that into a failure.
    QVERIFY(rows.size() > 15);
    // The indexes are page numbers: 1 is HEMORR2HAGES, 0 is HAS-BLED and 6 is ATRIA. value() gives
    // an empty string for a missing row or column, so the comparison fails with both texts shown.
    QCOMPARE(rows.value(QStringLiteral("medicaments")).value(1), QStringLiteral("Thrombopénie ou thrombopathie"));
    QCOMPARE(rows.value(QStringLiteral("anemie")).value(0), QStringLiteral("Antécédents hémorragiques"));
    QCOMPARE(rows.value(QStringLiteral("rein")).value(6), QStringLiteral("Insuffisance rénale sévère ou dialyse"));
}

// Each row names a topic, wordings it must contain and wordings it must not. They are searched for
// in the raw HTML, so markup and entities are written here as they are in the page.
void TestHelpFile::mendedTexts_data()
{
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    // Every score's study facts say its figures date from before the direct oral anticoagulants.
    for (const char *score : kScoreTopics)
        QTest::addRow("%s: VKA era", score) << score << QStringList{"Époque des données", "anticoagulants oraux directs (AOD)"}
                                            << QStringList{};
    QTest::newRow("warning: VKA era") << "/avertissement.html"
                                      << QStringList{"avant l'arrivée des anticoagulants oraux directs", "name=\"aod\""}
                                      << QStringList{};
    // The "<" after "Antivitamines K" limits the ban to places where a tag follows at once, such
    // as the end of a cell. The words may still occur inside a sentence.
    QTest::newRow("Ducrocq: any oral anticoagulant, the simplified grid")
        << "/ducrocq.html" << QStringList{"Anticoagulant oral (AVK ou AOD)", "Ducrocq 2010, grille simplifiée"}
        << QStringList{"Antivitamines K<", "traitement par antivitamines K"};
    QTest::newRow("Beyth: 30 %, the figures from Fang 2011")
        << "/beyth.html" << QStringList{"Hématocrite inférieur à 30 %", "Beyth 1998, d'après Fang 2011"}
        << QStringList{"inférieur à 33 %"};
    QTest::newRow("HEMORR2HAGES: recent metastatic cancer")
        << "/hemorr2hages.html" << QStringList{"Cancer métastatique récent, selon la définition des auteurs"}
        << QStringList{"néoplasie maligne"};
    QTest::newRow("factors table") << "/facteurs.html" << QStringList{"Anticoagulant oral (AVK ou AOD)"}
                                   << QStringList{"33 %", "Antivitamines K"};
    QTest::newRow("five scores: where the figures come from")
        << "/scores.html" << QStringList{"d'après Fang 2011", "grille simplifiée"} << QStringList{};
    // ORBIT's registry had patients on dabigatran: the overview does not put it with the others.
    QTest::newRow("seven scores: ORBIT apart from the VKA era")
        << "/scores.html" << QStringList{"six des sept scores", "Ceux d'ORBIT", "dabigatran"}
        << QStringList{"Tous ces pourcentages ont été mesurés avant"};
    // The abstracts say "split-sample" and no proportion; a secondary summary gives two thirds, one third.
    QTest::newRow("ATRIA: split-sample validation, no proportion claimed")
        << "/atria.html" << QStringList{"par échantillon scindé"} << QStringList{"moitié"};
    QTest::newRow("ORBIT: the drugs of its registry are graded as their source")
        << "/orbit.html" << QStringList{"A (warfarine et dabigatran : B)"} << QStringList{};
    QTest::newRow("Résultats: which classes apply, and why")
        << "/resultats.html"
        << QStringList{"QUILBRAN applique toujours celui des fiches", "élevé à partir de 4", "rouge dès 3",
                       "trois : faible pour 0 ou 1", "« Résultats »", "« Page précédente »", "« Page suivante »",
                       "grille simplifiée"}
        << QStringList{"tels qu'on les trouve dans les publications"};
    QTest::newRow("Nouveau: every sheet")
        << "/commandes.html" << QStringList{"des sept fiches"} << QStringList{"items de la fiche affichée"};
    // The help quotes the first sentence of the date field's own message. section() cuts at ". "
    // and drops the separator, so "Un. Deux." gives "Un" and the full stop is put back.
    QTest::newRow("getting started: Nouveau and the two-digit year")
        << "/demarrage.html"
        << QStringList{"des sept fiches", "3/4/48",
                       MaskedDateEdit::kShortYearText.section(QStringLiteral(". "), 0, 0) + QLatin1Char('.')}
        << QStringList{"Les quatre autres fiches gardent leurs réponses", "de la fiche affichée, items"};
    QTest::newRow("keyboard: top to bottom, then the commands, arrows answer")
        << "/clavier.html" << QStringList{"de la première ligne à la dernière, puis aux neuf boutons de commande",
                                          "y compris dans un item encore sans réponse"}
        << QStringList{};
    // The greater-than sign is an entity here because the search is made in the page's source. The
    // plain character would not be found.
    QTest::newRow("summary: the criteria")
        << "/impression.html"
        << QStringList{"Facteurs présents : HTA non contrôlée (PAS &gt; 160 mmHg) ; Consommation excessive d'alcool",
                       "Beyth 1998, d'après Fang 2011", "Ducrocq 2010, grille simplifiée"}
        << QStringList{"Facteurs présents : Hypertension artérielle"};
    // The bilan: its command and shortcut where the commands are listed, and what its topic must say.
    QTest::newRow("commands: the Bilan picture")
        << "/commandes.html" << QStringList{"neuf boutons illustrés", "<td><b>Bilan</b></td>", "href=\"bilan.html\""}
        << QStringList{"huit boutons"};
    QTest::newRow("keyboard: Ctrl+B")
        << "/clavier.html" << QStringList{"<tr><td><b>Ctrl+B</b></td><td>Bilan du patient"} << QStringList{};
    QTest::newRow("bilan: opening, keys, CKD-EPI, REACH, caution, page, Nouveau")
        << "/bilan.html"
        << QStringList{"à droite de <span class=\"ecran\">Quitter</span>", "<b>Ctrl+B</b>", "<b>Alt+N</b>",
                       "(non renseigné)", "Non déduits des données", "Réponse modifiée à la main sur la fiche",
                       "CKD-EPI 2021", "Grille publiée REACH (Ducrocq 2010)", "ne se comparent pas d'une ligne à l'autre",
                       "ne justifie pas à lui seul de renoncer à l'anticoagulation", "Imprimer avec choix…",
                       "Enregistrer en PDF…", "Copier le bilan", "efface aussi tous les faits du bilan"}
        << QStringList{};
    QTest::newRow("bilan: units, two kidney measures, one key a fact, contradictions, lab results, year alone")
        << "/bilan.html"
        << QStringList{"créatininémie en µmol/l, mg/l ou mg/dl", "hémoglobine en g/l ou g/dl", "plaquettes en G/l ou /mm³",
                       "Une valeur impossible ne décide rien", "« calculé, Cockcroft-Gault »", "« calculé, CKD-EPI 2021 »",
                       "l'un ne remplace jamais l'autre", "« ≥ 8 verres standard par semaine »",
                       "<b>o</b> répond « Oui », <b>n</b> « Non », <b>r</b>", "elle ne change jamais une réponse",
                       "<b>Alt+K</b> (clairance Cockcroft-Gault)", "À vérifier", "Coller des résultats",
                       "Ouvrir des résultats…", "« né(e) en 1958 »", "Bilan copié : collez-le dans le dossier du patient"}
        << QStringList{"Calculé par le programme (CKD-EPI 2021)", "<b>Alt+M</b> (Mesures)", "DFG ni clairance n'est saisi"};
    // The results: the figure, the sheet's own grid beneath the published one, the questions, the stroke
    // score and the dose check with their topics.
    QTest::newRow("bilan: figure, stroke score, dose check")
        << "/bilan.html"
        << QStringList{"une barre de son total sur sa propre échelle", "se lit encore imprimée en gris",
                       "grille de la fiche, non publiée", "« À vérifier »", "CHA2DS2-VA (ESC 2024)",
                       "le score ne s'applique pas", "href=\"risqueavc.html\"", "dose pleine malgré les critères",
                       "Rien n'est prescrit", "href=\"doseaod.html\"", "jamais coupés"}
        << QStringList{};
}

// What the help says where the program was mended: the captions as the sources give them, where each
// risk figure comes from, the era of the figures, what "Nouveau" clears, the keyboard, the short year.
void TestHelpFile::mendedTexts()
{
    QFETCH(QString, topic);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    // The fetched column is a local variable named topic that hides the member function, hence the
    // explicit this.
    const QString html = this->topic(topic);
    QVERIFY(!html.isEmpty());
    for (const QString &text : present)
        QVERIFY2(html.contains(text), qPrintable(text));
    for (const QString &text : absent)
        QVERIFY2(!html.contains(text), qPrintable(text));
    // The source a score's risk figure is cited with, as the page and the summary cite it.
    for (std::size_t page = 0; page < std::size(kScoreTopics); ++page) {
        const ScoreDefinition &def = *sheetDefinitions()[page];
        // Not every sheet has a separate source for its risk figure, and a null one is left out.
        // Topics that are not a score's match none of the pages and pass through the loop
        // unchanged.
        if (topic == QLatin1String(kScoreTopics[page]) && def.riskSource)
            QVERIFY2(html.contains(QString::fromUtf8(def.riskSource)), def.riskSource);
    }
}

void TestHelpFile::indexHasEveryScoreAndRiskFactor_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("topic");
    QTest::newRow("HAS-BLED") << "HAS-BLED" << kScoreTopics[0];
    QTest::newRow("HEMORR2HAGES") << "HEMORR2HAGES" << kScoreTopics[1];
    QTest::newRow("Shireman") << "Shireman (score de)" << kScoreTopics[2];
    QTest::newRow("Ducrocq") << "Ducrocq (score de)" << kScoreTopics[3];
    QTest::newRow("Beyth") << "Beyth (score de)" << kScoreTopics[4];
    QTest::newRow("ORBIT") << "ORBIT (score)" << kScoreTopics[5];
    QTest::newRow("ATRIA") << "ATRIA (score)" << kScoreTopics[6];
    QTest::newRow("F1") << "F1 (touche)" << "/clavier.html";
    QTest::newRow("judgement") << "Jugement clinique" << "/avertissement.html";
    QTest::newRow("bilan") << "Bilan du patient" << "/bilan.html";
    QTest::newRow("bilan: computed eGFR") << "CKD-EPI 2021 (DFG calculé)" << "/bilan.html";
    QTest::newRow("bilan: modifiable factors") << "Facteurs modifiables" << "/bilan.html";
    // Adds a row for each caption of each sheet. A caption shared by two sheets gives two rows
    // with different topics, so the index must lead from that one keyword to both.
    for (std::size_t page = 0; page < kSheetCount; ++page) {
        const ScoreDefinition &def = *sheetDefinitions()[page];
        for (const RiskItem &item : def.items) {
            const QString caption = QString::fromUtf8(item.caption).trimmed();
            QTest::addRow("%s: %s", def.chartLabel, item.caption) << caption << kScoreTopics[page];
        }
    }
}

void TestHelpFile::indexHasEveryScoreAndRiskFactor()
{
    QFETCH(QString, keyword);
    QFETCH(QString, topic);
    // The keyword is a main entry; it, or one of its sub-entries, leads to the topic.
    for (const SitemapEntry &entry : m_chm->index()) {
        if (entry.name != keyword)
            continue;
        // A keyword with a single topic can carry it itself, while one with several can list them
        // as sub-entries, so both places are gathered before looking for the topic.
        QStringList targets{ChmFile::objectPath(entry.local)};
        for (const SitemapEntry &sub : entry.children)
            targets << ChmFile::objectPath(sub.local);
        QVERIFY2(targets.contains(topic), qPrintable(targets.join(u',')));
        // The first main entry with this name decides; a second one of the same name is not looked
        // at.
        return;
    }
    // Reached only when no main entry bears the keyword. A keyword that occurs only as a sub-entry
    // ends here too.
    QFAIL(qPrintable(QStringLiteral("no index entry \"%1\"").arg(keyword)));
}

void TestHelpFile::sitemapParsing_data()
{
    QTest::addColumn<QByteArray>("html");
    QTest::addColumn<QString>("expected"); // name=local, children in brackets

    // A list that follows an object belongs to that entry, so B becomes a child of A, and closing
    // it returns to the level of A for C. C has no Local and keeps an empty target.
    QTest::newRow("nested lists")
        << QByteArray("<UL><LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"A\">"
                      "<param name=\"Local\" value=\"a.html\"></OBJECT><UL><LI><OBJECT type=\"text/sitemap\">"
                      "<param name=\"Name\" value=\"B\"><param name=\"Local\" value=\"b.html\"></OBJECT></UL>"
                      "<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"C\"></OBJECT></UL>")
        << "A=a.html[B=b.html] C=";
    // Tag names, attribute names and quoting vary as HTML allows, and the values hold named and
    // numeric entities: &#233; is "é". The site properties object has a Name too, but it is not an
    // entry and must not appear.
    QTest::newRow("entities, case, quotes, site properties")
        << QByteArray("<object type='text/site properties'><param name='Name' value='no'></object><ul>"
                      "<li><object TYPE='TEXT/SITEMAP'><PARAM NAME='name' VALUE='An&eacute;mie &amp; h&#233;mo'>"
                      "<param name=local value=x.html#p></object></ul>")
        << QStringLiteral("Anémie & hémo=x.html#p");
    // The bytes C3 A8 are "è" in UTF-8. Of the two Local values the first is kept as the target.
    QTest::newRow("UTF-8 text and a second topic of one keyword")
        << QByteArray("<ul><li><object type=\"text/sitemap\"><param name=\"Name\" value=\"Diab\xc3\xa8te\">"
                      "<param name=\"Local\" value=\"d.html\"><param name=\"Local\" value=\"e.html\"></object></ul>")
        << QStringLiteral("Diabète=d.html");
    // These bytes are not valid UTF-8, so they must be read as Windows-1252, where 9C is "œ" and
    // 92 is "’". In Latin-1 both are control characters, so that decoding would lose them.
    QTest::newRow("Windows-1252 text, with its letters beyond Latin-1")
        << QByteArray("<ul><li><object type=\"text/sitemap\"><param name=\"Name\" value=\"C\x9cur \xe0 l\x92\xe9tude\">"
                      "<param name=\"Local\" value=\"c.html\"></object></ul>")
        << QStringLiteral("Cœur à l’étude=c.html");
    // A closing tag with nothing open and a list never closed must not upset the nesting. The
    // object without a name gives no entry, so only Y is left.
    QTest::newRow("unbalanced lists and an object without name")
        << QByteArray("</ul><ul><li><object type=\"text/sitemap\"><param name=\"Local\" value=\"z.html\"></object>"
                      "<li><object type=\"text/sitemap\"><param name=\"Name\" value=\"Y\"></object>")
        << "Y=";
}

void TestHelpFile::sitemapParsing()
{
    QFETCH(QByteArray, html);
    QFETCH(QString, expected);
    // A std::function because the lambda calls itself for the children. It writes a tree on one
    // line, as in "A=a.html[B=b.html] C=", so that a failed comparison shows both trees in full.
    const std::function<QString(const QList<SitemapEntry> &)> print = [&print](const QList<SitemapEntry> &list) {
        QStringList parts;
        for (const SitemapEntry &e : list)
            parts << e.name + u'=' + e.local + (e.children.isEmpty() ? QString() : u'[' + print(e.children) + u']');
        return parts.join(u' ');
    };
    QCOMPARE(print(parseSitemap(html)), expected);
}

void TestHelpFile::brokenFilesAreRefused_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("text file") << QByteArray("Ceci n'est pas un fichier d'aide compilé.\n").repeated(20);
    // "ITSF" is the signature a compiled help file starts with. The signature alone must not be
    // enough: the rest of the header is zeros here.
    QTest::newRow("header only") << QByteArray("ITSF").append(QByteArray(200, '\0'));
}

void TestHelpFile::brokenFilesAreRefused()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("quilbran.chm"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    // Closed first so that the buffered bytes are on disk when the reader opens the same path.
    file.close();
    QVERIFY(!ChmFile::open(path));
    // A missing file and a directory must be refused in the same way, with a null result.
    QVERIFY(!ChmFile::open(dir.filePath(QStringLiteral("absent.chm"))));
    QVERIFY(!ChmFile::open(dir.path()));
}

void TestHelpFile::craftedFilesAreRefused_data()
{
    QTest::addColumn<QString>("name");
    QFile list(QStringLiteral(QUILBRAN_HELP_FIXTURE_DIR "/variants.txt"));
    QVERIFY(list.open(QIODevice::ReadOnly | QIODevice::Text));
    for (const QByteArray &line : list.readAll().split('\n')) {
        // The list also names the well-formed "foreign" file, which must open and has its own
        // test. The last line break leaves an empty piece, which is no name.
        if (!line.isEmpty() && line != "foreign")
            QTest::newRow(line.constData()) << QString::fromLatin1(line);
    }
}

void TestHelpFile::craftedFilesAreRefused()
{
    // chmlib divides by zero, overruns its buffers or loops on each of these; the reader refuses
    // them before chmlib sees them, whatever digest is asked for.
    QFETCH(QString, name);
    // The row's name is also the file's name in the fixture directory, so a new variant needs only
    // its file and a line in the list.
    const QString path = QStringLiteral(QUILBRAN_HELP_FIXTURE_DIR "/") + name + QStringLiteral(".chm");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The structure check has to name a problem itself, and then both ways into the reader, by
    // path and by bytes, have to give nothing.
    QVERIFY(!ChmStructure::problem(bytes).isEmpty());
    QVERIFY(!ChmFile::open(path));
    QVERIFY(!ChmFile::fromBytes(bytes, path));
}

void TestHelpFile::onlyTheShippedFileHasTheShippedDigest()
{
    const QString shipped = m_chm->path();
    const QString foreign = QStringLiteral(QUILBRAN_HELP_FIXTURE_DIR "/foreign.chm");
    QFile file(shipped);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // An empty string means that no problem was found. The refusals of the crafted files tell
    // something only if a good file passes the same check.
    QCOMPARE(ChmStructure::problem(file.readAll()), QString());
    // The foreign file is well formed: only its digest tells it from the program's.
    QVERIFY(ChmFile::open(foreign));
    // The same file opened just above without a digest, so this refusal can come only from the
    // digest asked for.
    QVERIFY(!ChmFile::open(foreign, HelpLauncher::shippedDigest()));
    // The counterpart of the refusal: a reader that turned away every file when given a digest
    // would pass without this line.
    QVERIFY(ChmFile::open(shipped, HelpLauncher::shippedDigest()));
    QCOMPARE(HelpLauncher::shippedDigest().size(), 32);
}

// The names are chosen for their letters as well: "œ" exists in Windows-1252 but not in Latin-1,
// and "µ" and the accented letters are ones a compiler might write as entities.
void TestHelpFile::independentReaderSeesPlainNames_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("name");
    QTest::newRow("contents: warning") << "quilbran.hhc" << "Avertissement : une aide à la décision";
    QTest::newRow("contents: œ") << "quilbran.hhc" << "Les sept scores en un coup d'œil";
    QTest::newRow("contents: report") << "quilbran.hhc" << "Le compte rendu imprimé";
    QTest::newRow("contents: bilan") << "quilbran.hhc" << "Le bilan du patient";
    QTest::newRow("index: about") << "quilbran.hhk" << "A propos (fenêtre)";
    QTest::newRow("index: stroke") << "quilbran.hhk" << "Accident vasculaire cérébral";
    QTest::newRow("index: creatinine") << "quilbran.hhk" << "Créatinine sérique supérieure à 133 µmol/l";
}

// chmlib's own tools list and extract the compiled file; the names the compiler copied into it are
// plain letters in the code page the file declares (French, 1252), never HTML entities, and the
// program's viewer reads the same names.
void TestHelpFile::independentReaderSeesPlainNames()
{
    QFETCH(QString, object);
    QFETCH(QString, name);
    const QString extract = QStandardPaths::findExecutable(QStringLiteral("extract_chmLib"));
    const QString list = QStandardPaths::findExecutable(QStringLiteral("enum_chmLib"));
    // Missing tools make the test fail, not skip, so a machine without them cannot report success
    // for a check that never ran.
    QVERIFY2(!extract.isEmpty() && !list.isEmpty(), "chmlib's tools (libchm-bin) are not installed");
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("quilbran.chm"));
    QTemporaryDir dir;
    // Unpacks the whole help file into a temporary directory, which is removed with its contents
    // when the test ends. The later checks read the extracted objects from there.
    QCOMPARE(QProcess::execute(extract, {path, dir.path()}), 0);
    QProcess listing;
    listing.start(list, {path});
    QVERIFY(listing.waitForFinished());
    const QString objects = QString::fromUtf8(listing.readAllStandardOutput());

    // Matches "&eacute;" and "&#233;" alike. A lone "&" between words is not an entity and is
    // accepted.
    static const QRegularExpression entity(QStringLiteral("&[A-Za-z#][A-Za-z0-9]*;"));
    QFile file(dir.filePath(object));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(object));
    const QByteArray bytes = file.readAll();
    const QString text = fromWindows1252(bytes);
    // An empty text also stands for a failed conversion, for example when iconv is not installed,
    // and would otherwise give an empty list of names.
    QVERIFY(!text.isEmpty());
    const QStringList names = sitemapNames(text);
    QVERIFY2(names.contains(name), qPrintable(names.join(u'|')));
    for (const QString &written : names)
        QVERIFY2(!written.contains(entity), qPrintable(written));

    // The compiler's string tables, where it wrote them, hold the same plain names.
    for (const char *table : {"#STRINGS", "#TOPICS", "#URLSTR"}) {
        // The line break after the name ties the match to the end of a listed path, so a longer
        // name that merely begins the same way does not count. A table that is not listed is
        // passed over.
        if (!objects.contains(QStringLiteral("/%1\n").arg(QLatin1String(table))))
            continue;
        QFile strings(dir.filePath(QLatin1String(table)));
        QVERIFY(strings.open(QIODevice::ReadOnly));
        // The tables are cut at their zero bytes, so each piece is converted and searched on its
        // own.
        for (const QByteArray &entry : strings.readAll().split('\0'))
            QVERIFY2(!fromWindows1252(entry).contains(entity), table);
    }
    // A binary index, where there is one, spells each keyword in UTF-16, as readers take it.
    if (object.endsWith(QLatin1String(".hhk")) && objects.contains(QLatin1String("/$WWKeywordLinks/BTree"))) {
        QFile tree(dir.filePath(QStringLiteral("$WWKeywordLinks/BTree")));
        QVERIFY(tree.open(QIODevice::ReadOnly));
        // Takes the letters as they lie in memory, two bytes each and without a terminator. On a
        // little-endian machine "A" becomes 41 00.
        const QByteArray utf16(reinterpret_cast<const char *>(name.utf16()), name.size() * 2);
        QVERIFY2(tree.readAll().contains(utf16), qPrintable(name));
    }

    // The program's own viewer decodes the names to the same letters.
    QStringList viewerNames;
    // The contents and the index come from separate calls on the reader, so the object's extension
    // decides which list is compared with the extracted one.
    walk(object.endsWith(QLatin1String(".hhc")) ? m_chm->contents() : m_chm->index(),
         [&viewerNames](const SitemapEntry &entry) { viewerNames << entry.name; });
    QVERIFY2(viewerNames.contains(name), qPrintable(viewerNames.join(u'|')));
}

// Creates a QCoreApplication only, so the tests run without a display; applicationDirPath, which
// locates the help file, needs that object. The moc file is included below because the class with
// Q_OBJECT is declared in this source and not in a header.
QTEST_GUILESS_MAIN(TestHelpFile)
#include "tst_helpfile.moc"
