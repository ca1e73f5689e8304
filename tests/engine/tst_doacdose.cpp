/*
 * Checks doacDoseInput() and checkDoacDose(), along with the rule and regimen tables behind them.
 * Most rows describe a patient in a few words: patient() starts from a neutral patient, applies
 * the changes named, and the resulting input goes to checkDoacDose(), whose verdict, deciding
 * rules, notes and reason are compared with the row. Other slots walk doseRules(), doacRegimens()
 * and interactingDrugs() to keep the tables consistent with one another, and inputFromFacts()
 * covers the step from PatientFacts to the input. The slots share no state, so they can run in any
 * order.
 */
#include "scores/doacdose.h"

#include <QTest>

#include <set>

using namespace Quilbran;

// The dose check of the four direct anticoagulants, each criterion at its boundary, each
// interacting drug the summaries name, unknown facts, and Cockcroft-Gault. The expected verdicts
// are those of the European summaries of product characteristics for atrial fibrillation.
class TestDoacDose : public QObject
{
    Q_OBJECT
private slots:
    void inputFromFacts();
    void verdicts_data();
    void verdicts();
    void verdictWords();
    void everyDrugHasARule();
    void tableRowsAreSourced();
    void reasonSaysWhatTheCriteriaGive_data();
    void reasonSaysWhatTheCriteriaGive();
};

namespace {

// Builds a known age. Two different bounds stand for a patient whose exact age is uncertain:
// aged(79, 80) sets dayUnknown, aged(80, 80) does not.
Age::AgeRange aged(int youngest, int oldest)
{
    Age::AgeRange range;
    range.status = Age::AgeRange::Status::Known;
    range.minimum = youngest;
    range.maximum = oldest;
    range.dayUnknown = youngest != oldest;
    return range;
}

// Matches on the first word of the drug's name only, so a longer name can be called by that word
// in a row. The comparison is exact, accents included: "vérapamil" is found, "verapamil" is not.
// Without a match the result is empty, and the caller must test it.
std::optional<InteractingDrug> drugNamed(const QString &name)
{
    for (InteractingDrug drug : interactingDrugs()) {
        if (drugName(drug).section(u' ', 0, 0) == name)
            return drug;
    }
    return std::nullopt;
}

// An empty Fact means unknown, which differs from a known no. Any word other than "?" and "yes"
// gives false, so a misspelt "yes" turns into a no without a warning.
Fact yesNo(const QString &value)
{
    if (value == QLatin1String("?"))
        return Fact();
    return value == QLatin1String("yes");
}

// "apixaban 5x2" then the changes to a patient of 70 years, 75 kg, creatinine 90 µmol/l,
// clearance 70 ml/min, no interacting drug, no digestive disease or bleeding risk, dialysis not
// asked: "age=80", "age=79-80", "weight=60", "creat=133", "crcl=29", "drugs=vérapamil+amiodarone",
// "dialysis=yes", "digest=yes", "bleed=?", any measure "=?" for unknown, "drugs=?" for not asked.
DoacDoseInput patient(const QString &description)
{
    // The first two words have fixed places, molecule then dose, and what follows can come in any
    // order. Splitting is on spaces, so a drug name containing a space cannot be written in a row.
    const QStringList words = description.split(u' ', Qt::SkipEmptyParts);
    DoacDoseInput in;
    const QString molecule = words.value(0);
    // A molecule that is not recognised becomes Doac::Unknown instead of stopping the test, since
    // the "no molecule" row relies on "?" ending up there.
    in.molecule = molecule == QLatin1String("apixaban")      ? Doac::Apixaban
                  : molecule == QLatin1String("rivaroxaban") ? Doac::Rivaroxaban
                  : molecule == QLatin1String("edoxaban")    ? Doac::Edoxaban
                  : molecule == QLatin1String("dabigatran")  ? Doac::Dabigatran
                                                             : Doac::Unknown;
    const QString dose = words.value(1);
    // With "?" neither the dose nor the number of intakes is set. Otherwise "2.5x2" is cut at the
    // x into 2.5 mg and 2 intakes. Leaving the word out is not the same as "?": the text would be
    // empty and both numbers would be read as 0.
    if (dose != QLatin1String("?")) {
        in.doseMg = dose.section(u'x', 0, 0).toDouble();
        in.intakesPerDay = dose.section(u'x', 1).toInt();
    }
    // These starting values keep clear of the limits tested below, so that a row changes only what
    // it is about. Moving one of them, say the clearance to 50, would alter the expected result of
    // many rows that do not mention it.
    in.age = aged(70, 70);
    in.weight = 75;
    in.creatinine = 90;
    in.clearance = 70;
    // An empty list means that the question was asked and no interacting drug is taken. An unset
    // list means that it was not asked, which makes the verdict undetermined.
    in.drugs = std::vector<InteractingDrug>();
    in.digestiveDisease = false;
    in.highBleedingRisk = false;
    for (const QString &token : words.mid(2)) {
        const QString key = token.section(u'=', 0, 0);
        const QString value = token.section(u'=', 1);
        // Computed for every token, though only the weight, creatinine and clearance keys use it.
        // For a word such as "yes" the conversion gives 0, which is then ignored.
        const Measure measure = value == QLatin1String("?") ? Measure() : Measure(value.toDouble());
        // A single age serves as both bounds, because the first and the last section around "-"
        // are then the same text: "80" gives 80 to 80, "79-80" gives 79 to 80.
        if (key == QLatin1String("age"))
            in.age = value == QLatin1String("?") ? std::optional<Age::AgeRange>()
                                                 : aged(value.section(u'-', 0, 0).toInt(), value.section(u'-', -1).toInt());
        else if (key == QLatin1String("weight"))
            in.weight = measure;
        else if (key == QLatin1String("creat"))
            in.creatinine = measure;
        else if (key == QLatin1String("crcl"))
            in.clearance = measure;
        else if (key == QLatin1String("dialysis"))
            in.dialysis = yesNo(value);
        else if (key == QLatin1String("digest"))
            in.digestiveDisease = yesNo(value);
        else if (key == QLatin1String("bleed"))
            in.highBleedingRisk = yesNo(value);
        else if (key == QLatin1String("drugs")) {
            if (value == QLatin1String("?")) {
                // Removes the empty list set above, so that the drugs count as not asked. The
                // token is then finished, as there are no names to look up.
                in.drugs.reset();
                continue;
            }
            for (const QString &name : value.split(u'+')) {
                const std::optional<InteractingDrug> drug = drugNamed(name);
                // Stops the whole run on a name that is not in the list. Passing over it would
                // leave a patient without that drug, and a row expecting "conforme" could then
                // succeed for the wrong reason.
                if (!drug)
                    qFatal("no drug %s", qPrintable(name));
                in.drugs->push_back(*drug);
            }
        } else
            qFatal("unknown word %s", qPrintable(token));
    }
    return in;
}

// Joins the rule texts in the order in which the check returns them. A row that expects two
// criteria therefore also fixes their order, and an empty list gives an empty string.
QString texts(const std::vector<const DoseRule *> &rules)
{
    QStringList list;
    for (const DoseRule *rule : rules)
        list << QString::fromUtf8(rule->text);
    return list.join(QStringLiteral(" | "));
}

} // namespace

void TestDoacDose::verdicts_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<int>("verdict");
    // The criteria that decided, or for an undetermined verdict what is missing.
    QTest::addColumn<QString>("decidedBy");
    // Rules that are reported without deciding the verdict. The comparison is on the full text, so
    // an empty cell demands that there be no note at all.
    QTest::addColumn<QString>("notes");

    // The verdict column holds ints; verdicts() casts them back to DoseVerdict.
    const int conform = int(DoseVerdict::Conform);
    const int reducedWithout = int(DoseVerdict::ReducedWithoutCriterion);
    const int fullDespite = int(DoseVerdict::FullDespiteCriteria);
    const int clearanceBan = int(DoseVerdict::ContraindicatedAtClearance);
    const int drugBan = int(DoseVerdict::ContraindicatedDrug);
    const int discouraged = int(DoseVerdict::DiscouragedDrug);
    const int notAfDose = int(DoseVerdict::NotAnAfDose);
    const int undetermined = int(DoseVerdict::Undetermined);
    // These texts are compared character for character with those of the rule table, so a change
    // of wording there has to be made here as well.
    const QString age80 = QStringLiteral("âge ≥ 80 ans");
    const QString weight60 = QStringLiteral("poids ≤ 60 kg");
    const QString creat133 = QStringLiteral("créatininémie ≥ 133 µmol/l (1,5 mg/dl)");

    // Apixaban: 2.5 mg twice daily with two of age >= 80, weight <= 60 kg, creatinine >= 133, or
    // a clearance of 15 to 29 alone.
    QTest::newRow("apixaban full, no criterion") << "apixaban 5x2" << conform << "" << "";
    // One criterion is not enough for apixaban. This row and the two after it put a single
    // criterion exactly at its limit and expect the full dose to stay right.
    QTest::newRow("apixaban full, age 80 alone") << "apixaban 5x2 age=80" << conform << "" << "";
    QTest::newRow("apixaban full, weight 60 alone") << "apixaban 5x2 weight=60" << conform << "" << "";
    QTest::newRow("apixaban full, creatinine 133 alone") << "apixaban 5x2 creat=133" << conform << "" << "";
    QTest::newRow("apixaban full, age 80 weight 60") << "apixaban 5x2 age=80 weight=60" << fullDespite
                                                     << age80 + " | " + weight60 << "";
    // Each pair has one member just beyond its limit, so the count falls back to one. At 79 years
    // and 60 kg only the weight counts, and the full dose stands.
    QTest::newRow("apixaban full, age 79 weight 60") << "apixaban 5x2 age=79 weight=60" << conform << "" << "";
    QTest::newRow("apixaban full, age 80 weight 61") << "apixaban 5x2 age=80 weight=61" << conform << "" << "";
    QTest::newRow("apixaban full, age 80 creatinine 133") << "apixaban 5x2 age=80 creat=133" << fullDespite
                                                          << age80 + " | " + creat133 << "";
    QTest::newRow("apixaban full, age 80 creatinine 132") << "apixaban 5x2 age=80 creat=132" << conform << "" << "";
    QTest::newRow("apixaban full, weight 60 creatinine 133") << "apixaban 5x2 weight=60 creat=133" << fullDespite
                                                             << weight60 + " | " + creat133 << "";
    QTest::newRow("apixaban full, all three") << "apixaban 5x2 age=85 weight=50 creat=150" << fullDespite
                                              << age80 + " | " + weight60 + " | " + creat133 << "";
    // The reduced dose is not justified here, yet the criterion that is met is still listed as
    // deciding, so that the reason can name it. With no criterion met the list is empty.
    QTest::newRow("apixaban reduced, age 80 alone") << "apixaban 2.5x2 age=80" << reducedWithout << age80 << "";
    QTest::newRow("apixaban reduced, weight 60 alone") << "apixaban 2.5x2 weight=60" << reducedWithout << weight60 << "";
    QTest::newRow("apixaban reduced, creatinine 133 alone") << "apixaban 2.5x2 creat=133" << reducedWithout << creat133 << "";
    QTest::newRow("apixaban reduced, no criterion") << "apixaban 2.5x2" << reducedWithout << "" << "";
    QTest::newRow("apixaban reduced, age 80 weight 60") << "apixaban 2.5x2 age=80 weight=60" << conform
                                                        << age80 + " | " + weight60 << "";
    QTest::newRow("apixaban reduced, age 79 weight 60") << "apixaban 2.5x2 age=79 weight=60" << reducedWithout << weight60 << "";
    QTest::newRow("apixaban reduced, weight 61 creatinine 133") << "apixaban 2.5x2 weight=61 creat=133" << reducedWithout
                                                                << creat133 << "";
    QTest::newRow("apixaban reduced, weight 60 creatinine 132") << "apixaban 2.5x2 weight=60 creat=132" << reducedWithout
                                                                << weight60 << "";
    // The clearance works alone, outside the count of two: 29 calls for the reduced dose in a
    // patient who meets none of the three other criteria.
    QTest::newRow("apixaban full, clearance 29") << "apixaban 5x2 crcl=29" << fullDespite << "clairance de 15 à 29 ml/min" << "";
    QTest::newRow("apixaban full, clearance 30") << "apixaban 5x2 crcl=30" << conform << "" << "";
    QTest::newRow("apixaban reduced, clearance 29") << "apixaban 2.5x2 crcl=29" << conform << "clairance de 15 à 29 ml/min" << "";
    // Fixes the upper end of the range as below 30, not as at most 29. If the rule compared with
    // 29, a clearance of 29.5 would fall between the two ranges and the reduced dose would be
    // judged unjustified.
    QTest::newRow("apixaban reduced, clearance 29.5") << "apixaban 2.5x2 crcl=29.5" << conform << "clairance de 15 à 29 ml/min" << "";
    QTest::newRow("apixaban reduced, clearance 30") << "apixaban 2.5x2 crcl=30" << reducedWithout << "" << "";
    QTest::newRow("apixaban reduced, clearance 15") << "apixaban 2.5x2 crcl=15" << conform << "clairance de 15 à 29 ml/min" << "";
    // Below 15 the verdict no longer depends on the dose, and the reduction criteria are not
    // listed.
    QTest::newRow("apixaban, clearance 14") << "apixaban 2.5x2 crcl=14" << clearanceBan
                                            << "clairance < 15 ml/min : apixaban non recommandé" << "";
    // Dialysis settles the verdict by itself, so the unknown clearance is not reported as missing.
    QTest::newRow("apixaban, dialysis") << "apixaban 2.5x2 crcl=? dialysis=yes" << clearanceBan
                                        << "dialyse : apixaban non recommandé" << "";
    // The dose would be right without the drug, so the drug alone changes the verdict. The names
    // are UTF-8 bytes and go through fromUtf8 to keep their accents in the text compared.
    for (const char *drug : {"kétoconazole", "itraconazole", "voriconazole", "posaconazole"})
        QTest::addRow("apixaban with %s", drug) << QStringLiteral("apixaban 5x2 drugs=%1").arg(QString::fromUtf8(drug))
                                                << discouraged
                                                << QStringLiteral("%1 (inhibiteur puissant du CYP3A4 et de la P-gp)").arg(QString::fromUtf8(drug))
                                                << "";
    QTest::newRow("apixaban with ritonavir") << "apixaban 5x2 drugs=ritonavir" << discouraged
                                             << "ritonavir ou autre inhibiteur de protéase du VIH" << "";
    // Strong inducers leave the verdict as it is and appear only among the notes, unlike the
    // inhibitors above.
    for (const char *drug : {"rifampicine", "phénytoïne", "carbamazépine", "phénobarbital", "millepertuis"})
        QTest::addRow("apixaban with %s", drug) << QStringLiteral("apixaban 5x2 drugs=%1").arg(QString::fromUtf8(drug))
                                                << conform << ""
                                                << QStringLiteral("%1 (inducteur puissant) : association avec prudence").arg(QString::fromUtf8(drug));
    // Verapamil changes nothing for apixaban, nor do erythromycin or dronedarone.
    QTest::newRow("apixaban reduced with verapamil, dronedarone, erythromycin")
        << "apixaban 2.5x2 drugs=vérapamil+dronédarone+érythromycine" << reducedWithout << "" << "";
    // Unknown facts decide nothing unless they could change the verdict.
    QTest::newRow("apixaban full, age unknown, weight 60") << "apixaban 5x2 age=? weight=60" << undetermined << "l'âge" << "";
    // Even an age of 80 would be a single criterion, so the full dose holds whatever the answer.
    QTest::newRow("apixaban full, age unknown, nothing else") << "apixaban 5x2 age=?" << conform << "" << "";
    // A range counts as unknown only when it straddles the limit. At 79 one criterion is met and
    // at 80 two are, so the verdict would differ between the two ends.
    QTest::newRow("apixaban full, age 79 or 80, weight 60") << "apixaban 5x2 age=79-80 weight=60" << undetermined
                                                           << "l'âge" << "";
    // One criterion is met and the unknown creatinine could be the second, which would justify the
    // reduction.
    QTest::newRow("apixaban reduced, age 80, creatinine unknown") << "apixaban 2.5x2 age=80 creat=?" << undetermined
                                                                  << "la créatininémie" << "";
    // Two criteria are already met, so the creatinine can no longer change anything.
    QTest::newRow("apixaban reduced, age 80 weight 55, creatinine unknown") << "apixaban 2.5x2 age=80 weight=55 creat=?"
                                                                            << conform << age80 + " | " + weight60 << "";
    // Dialysis is never filled in by default, yet it is asked for only here, where the clearance
    // is unknown too. With the usual clearance of 70 its absence does not hold the verdict back.
    QTest::newRow("apixaban, clearance unknown") << "apixaban 5x2 crcl=?" << undetermined
                                                 << "la clairance de la créatinine (Cockcroft-Gault) | la dialyse" << "";
    QTest::newRow("apixaban, drugs not asked") << "apixaban 5x2 drugs=?" << undetermined << "les médicaments associés" << "";
    // Dose and number of intakes are judged together. The first row has a strength that matches
    // neither regimen, the second has the right reduced strength with one intake instead of two.
    QTest::newRow("apixaban 10 mg twice daily") << "apixaban 10x2" << notAfDose << "" << "";
    QTest::newRow("apixaban 2.5 mg once daily") << "apixaban 2.5x1" << notAfDose << "" << "";

    // Rivaroxaban: 15 mg once daily at a clearance of 15 to 49, nothing else.
    QTest::newRow("rivaroxaban full") << "rivaroxaban 20x1" << conform << "" << "";
    QTest::newRow("rivaroxaban full, clearance 49") << "rivaroxaban 20x1 crcl=49" << fullDespite << "clairance de 15 à 49 ml/min" << "";
    // The first value outside the range, so the range ends below 50. Edoxaban differs: there 50
    // still belongs to the reduction range.
    QTest::newRow("rivaroxaban full, clearance 50") << "rivaroxaban 20x1 crcl=50" << conform << "" << "";
    QTest::newRow("rivaroxaban reduced, clearance 49") << "rivaroxaban 15x1 crcl=49" << conform << "clairance de 15 à 49 ml/min" << "";
    QTest::newRow("rivaroxaban reduced, clearance 50") << "rivaroxaban 15x1 crcl=50" << reducedWithout << "" << "";
    QTest::newRow("rivaroxaban reduced, clearance 15") << "rivaroxaban 15x1 crcl=15" << conform << "clairance de 15 à 49 ml/min" << "";
    QTest::newRow("rivaroxaban, clearance 14") << "rivaroxaban 15x1 crcl=14" << clearanceBan
                                               << "clairance < 15 ml/min : rivaroxaban non recommandé" << "";
    // This patient meets all three of the criteria counted for apixaban. None is a criterion for
    // rivaroxaban, so the deciding list stays empty. It guards against rules leaking from one
    // molecule to another.
    QTest::newRow("rivaroxaban reduced for age and weight alone") << "rivaroxaban 15x1 age=85 weight=50 creat=150"
                                                                  << reducedWithout << "" << "";
    QTest::newRow("rivaroxaban full at 80, 60 kg") << "rivaroxaban 20x1 age=80 weight=60" << conform << "" << "";
    for (const char *drug : {"kétoconazole", "itraconazole", "voriconazole", "posaconazole"})
        QTest::addRow("rivaroxaban with %s", drug) << QStringLiteral("rivaroxaban 20x1 drugs=%1").arg(QString::fromUtf8(drug))
                                                   << discouraged
                                                   << QStringLiteral("%1 (inhibiteur puissant du CYP3A4 et de la P-gp)").arg(QString::fromUtf8(drug))
                                                   << "";
    QTest::newRow("rivaroxaban with ritonavir") << "rivaroxaban 20x1 drugs=ritonavir" << discouraged
                                                << "ritonavir ou autre inhibiteur de protéase du VIH" << "";
    // Dronedarone shows why drug rules are kept by molecule: it gives a note here, a reduction
    // with edoxaban, a contraindication with dabigatran and nothing with apixaban.
    QTest::newRow("rivaroxaban with dronedarone") << "rivaroxaban 20x1 drugs=dronédarone" << conform << ""
                                                  << "dronédarone : association à éviter (données limitées)";
    for (const char *drug : {"rifampicine", "phénytoïne", "carbamazépine", "phénobarbital", "millepertuis"})
        QTest::addRow("rivaroxaban with %s", drug)
            << QStringLiteral("rivaroxaban 20x1 drugs=%1").arg(QString::fromUtf8(drug)) << conform << ""
            << QStringLiteral("%1 (inducteur puissant) : à éviter, sauf surveillance étroite d'une thrombose").arg(QString::fromUtf8(drug));
    QTest::newRow("rivaroxaban reduced with verapamil") << "rivaroxaban 15x1 drugs=vérapamil" << reducedWithout << "" << "";
    QTest::newRow("rivaroxaban 10 mg") << "rivaroxaban 10x1" << notAfDose << "" << "";
    QTest::newRow("rivaroxaban 15 mg twice daily") << "rivaroxaban 15x2" << notAfDose << "" << "";

    // Edoxaban: 30 mg once daily with one criterion or more.
    const QString highClearance = QStringLiteral(
        "clairance élevée (> 95 ml/min) : efficacité moindre quand la clairance augmente ; le RCP européen demande "
        "une évaluation attentive des risques thromboembolique et hémorragique, sans fixer de seuil");
    QTest::newRow("edoxaban full") << "edoxaban 60x1" << conform << "" << "";
    // The limit itself is included: 50 calls for 30 mg and 51 for 60 mg. Each side is tested with
    // both doses, so a shifted limit fails in two ways.
    QTest::newRow("edoxaban full, clearance 50") << "edoxaban 60x1 crcl=50" << fullDespite << "clairance de 15 à 50 ml/min" << "";
    QTest::newRow("edoxaban full, clearance 51") << "edoxaban 60x1 crcl=51" << conform << "" << "";
    QTest::newRow("edoxaban reduced, clearance 50") << "edoxaban 30x1 crcl=50" << conform << "clairance de 15 à 50 ml/min" << "";
    QTest::newRow("edoxaban reduced, clearance 51") << "edoxaban 30x1 crcl=51" << reducedWithout << "" << "";
    QTest::newRow("edoxaban reduced, clearance 15") << "edoxaban 30x1 crcl=15" << conform << "clairance de 15 à 50 ml/min" << "";
    QTest::newRow("edoxaban, clearance 14") << "edoxaban 30x1 crcl=14" << clearanceBan
                                            << "clairance < 15 ml/min : édoxaban non recommandé" << "";
    // The weight is enough on its own here, whereas apixaban needs a second criterion.
    QTest::newRow("edoxaban full, weight 60") << "edoxaban 60x1 weight=60" << fullDespite << weight60 << "";
    QTest::newRow("edoxaban full, weight 61") << "edoxaban 60x1 weight=61" << conform << "" << "";
    QTest::newRow("edoxaban reduced, weight 60") << "edoxaban 30x1 weight=60" << conform << weight60 << "";
    QTest::newRow("edoxaban reduced, weight 61") << "edoxaban 30x1 weight=61" << reducedWithout << "" << "";
    QTest::newRow("edoxaban reduced for age 80 alone") << "edoxaban 30x1 age=80" << reducedWithout << "" << "";
    QTest::newRow("edoxaban reduced for creatinine alone") << "edoxaban 30x1 creat=150" << reducedWithout << "" << "";
    // Each of these drugs is a reduction criterion by itself. Testing both doses shows that it
    // makes the full dose wrong as well as the reduced dose right.
    for (const char *drug : {"ciclosporine", "dronédarone", "érythromycine", "kétoconazole"}) {
        const QString name = QString::fromUtf8(drug);
        QTest::addRow("edoxaban full with %s", drug) << "edoxaban 60x1 drugs=" + name << fullDespite << name << "";
        QTest::addRow("edoxaban reduced with %s", drug) << "edoxaban 30x1 drugs=" + name << conform << name << "";
    }
    // These drugs give a note saying that they call for no reduction, so a reduced dose taken for
    // their sake alone is still unjustified.
    for (const char *drug : {"vérapamil", "amiodarone", "quinidine"}) {
        const QString name = QString::fromUtf8(drug);
        QTest::addRow("edoxaban reduced with %s", drug) << "edoxaban 30x1 drugs=" + name << reducedWithout << ""
                                                        << name + " : pas de réduction de dose pour cette association";
    }
    QTest::newRow("edoxaban full, clearance 95") << "edoxaban 60x1 crcl=95" << conform << "" << "";
    // The note starts just above 95 and leaves the verdict unchanged, whereas 95 itself gives
    // none.
    QTest::newRow("edoxaban full, clearance 96") << "edoxaban 60x1 crcl=96" << conform << "" << highClearance;
    QTest::newRow("edoxaban, dialysis") << "edoxaban 60x1 crcl=? dialysis=yes" << clearanceBan
                                        << "dialyse : édoxaban non recommandé" << "";
    // At 60 kg or less the full dose would be wrong, so the verdict waits for the weight.
    QTest::newRow("edoxaban, weight unknown") << "edoxaban 60x1 weight=?" << undetermined << "le poids" << "";
    // One criterion is enough for edoxaban. A clearance of 40 provides it, so the weight is not
    // asked for.
    QTest::newRow("edoxaban reduced, weight unknown, clearance 40") << "edoxaban 30x1 weight=? crcl=40" << conform
                                                                    << "clairance de 15 à 50 ml/min" << "";
    QTest::newRow("edoxaban 15 mg") << "edoxaban 15x1" << notAfDose << "" << "";

    // Dabigatran: 110 mg twice daily required at 80 or with verapamil; the physician's choice at 75
    // to 79, a clearance of 30 to 50, gastritis, oesophagitis or reflux, or a high bleeding risk.
    QTest::newRow("dabigatran full") << "dabigatran 150x2" << conform << "" << "";
    // At 80 the reduction is required, so the full dose is faulted. At 79 it is only allowed: the
    // full dose stays right and the criterion moves to the notes.
    QTest::newRow("dabigatran full, age 80") << "dabigatran 150x2 age=80" << fullDespite << age80 << "";
    QTest::newRow("dabigatran full, age 79") << "dabigatran 150x2 age=79" << conform << "" << "âge de 75 à 79 ans";
    QTest::newRow("dabigatran full, age 74") << "dabigatran 150x2 age=74" << conform << "" << "";
    QTest::newRow("dabigatran reduced, age 80") << "dabigatran 110x2 age=80" << conform << age80 << "";
    // The same optional criterion now counts as deciding, because it is what justifies the reduced
    // dose. Both doses are therefore accepted from 75 to 79 years.
    QTest::newRow("dabigatran reduced, age 79") << "dabigatran 110x2 age=79" << conform << "âge de 75 à 79 ans" << "";
    QTest::newRow("dabigatran reduced, age 75") << "dabigatran 110x2 age=75" << conform << "âge de 75 à 79 ans" << "";
    QTest::newRow("dabigatran reduced, age 74") << "dabigatran 110x2 age=74" << reducedWithout << "" << "";
    QTest::newRow("dabigatran full with verapamil") << "dabigatran 150x2 drugs=vérapamil" << fullDespite << "vérapamil" << "";
    QTest::newRow("dabigatran reduced with verapamil") << "dabigatran 110x2 drugs=vérapamil" << conform << "vérapamil" << "";
    // Dabigatran is ruled out below 30, where the three other molecules have their limit at 15.
    // There is thus no reduction range between 15 and 29 for it.
    QTest::newRow("dabigatran, clearance 29") << "dabigatran 110x2 crcl=29" << clearanceBan
                                              << "clairance < 30 ml/min : dabigatran contre-indiqué" << "";
    QTest::newRow("dabigatran reduced, clearance 30") << "dabigatran 110x2 crcl=30" << conform << "clairance de 30 à 50 ml/min" << "";
    QTest::newRow("dabigatran full, clearance 30") << "dabigatran 150x2 crcl=30" << conform << ""
                                                   << "clairance de 30 à 50 ml/min";
    QTest::newRow("dabigatran reduced, clearance 50") << "dabigatran 110x2 crcl=50" << conform << "clairance de 30 à 50 ml/min" << "";
    QTest::newRow("dabigatran reduced, clearance 51") << "dabigatran 110x2 crcl=51" << reducedWithout << "" << "";
    QTest::newRow("dabigatran reduced for weight alone") << "dabigatran 110x2 weight=50" << reducedWithout << "" << "";
    QTest::newRow("dabigatran reduced, digestive disease") << "dabigatran 110x2 digest=yes" << conform
                                                           << "gastrite, œsophagite ou reflux gastro-œsophagien" << "";
    QTest::newRow("dabigatran reduced, high bleeding risk") << "dabigatran 110x2 bleed=yes" << conform
                                                            << "risque hémorragique augmenté" << "";
    // A yes would justify the reduced dose and a no would not, so the answer is needed.
    QTest::newRow("dabigatran reduced, digestive disease unknown") << "dabigatran 110x2 digest=?" << undetermined
                                                                   << "une gastrite, une œsophagite ou un reflux" << "";
    // The answer could at most add an optional criterion, and those leave the full dose right. The
    // same unknown fact therefore holds back one dose and not the other.
    QTest::newRow("dabigatran full, digestive disease unknown") << "dabigatran 150x2 digest=?" << conform << "" << "";
    // The age of 85 makes 110 mg the right dose, which shows that a contraindicated drug outranks
    // the dose check. Only the drug is listed as deciding, not the age.
    for (const char *drug : {"kétoconazole", "itraconazole", "ciclosporine", "dronédarone"}) {
        const QString name = QString::fromUtf8(drug);
        QTest::addRow("dabigatran with %s", drug)
            << "dabigatran 110x2 age=85 drugs=" + name << drugBan
            << (name == QStringLiteral("kétoconazole") ? QStringLiteral("kétoconazole par voie générale") : name) << "";
    }
    for (const char *drug : {"rifampicine", "millepertuis", "carbamazépine", "phénytoïne"})
        QTest::addRow("dabigatran with %s", drug)
            << QStringLiteral("dabigatran 150x2 drugs=%1").arg(QString::fromUtf8(drug)) << conform << ""
            << QStringLiteral("%1 (inducteur de la P-gp) : association à éviter").arg(QString::fromUtf8(drug));
    // Not read in the summary itself: graded D, they decide nothing yet.
    QTest::newRow("dabigatran with tacrolimus, glecaprevir") << "dabigatran 150x2 drugs=tacrolimus+glécaprévir/pibrentasvir"
                                                             << conform << "" << "";
    QTest::newRow("dabigatran 75 mg twice daily") << "dabigatran 75x2" << notAfDose << "" << "";
    // The daily total equals that of 110 mg twice, but the regimen is compared by dose and
    // intakes, not by total.
    QTest::newRow("dabigatran 220 mg once daily") << "dabigatran 220x1" << notAfDose << "" << "";

    QTest::newRow("no molecule") << "? 5x2" << undetermined << "l'anticoagulant direct" << "";
    // A missing dose and a missing number of intakes are reported as one item.
    QTest::newRow("no dose") << "apixaban ?" << undetermined << "la dose prescrite et le nombre de prises par jour" << "";
}

// Runs one description through the check. The verdict is compared first because it tells what the
// decidedBy column holds: the missing facts when undetermined, the deciding rules otherwise.
void TestDoacDose::verdicts()
{
    QFETCH(QString, description);
    QFETCH(int, verdict);
    QFETCH(QString, decidedBy);
    QFETCH(QString, notes);
    const DoseCheck check = checkDoacDose(patient(description));
    // Compared as words so that a failure prints the two verdicts in readable form.
    QCOMPARE(verdictText(check.verdict), verdictText(DoseVerdict(verdict)));
    if (check.verdict == DoseVerdict::Undetermined)
        QCOMPARE(check.missing.join(QStringLiteral(" | ")), decidedBy);
    else
        QCOMPARE(texts(check.deciding), decidedBy);
    // Notes are checked whatever the verdict, so an undetermined or contraindicated row also fails
    // on a note it does not expect.
    QCOMPARE(texts(check.notes), notes);
    QVERIFY(!check.reason.isEmpty());
    // The reason names the deciding criteria.
    for (const DoseRule *rule : check.deciding)
        QVERIFY2(check.reason.contains(QString::fromUtf8(rule->text)), qPrintable(check.reason));
}

// Fixes the wording itself. verdicts() passes both sides through verdictText(), so a changed
// phrase would go unnoticed there.
void TestDoacDose::verdictWords()
{
    QCOMPARE(verdictText(DoseVerdict::Conform), QStringLiteral("dose conforme"));
    QCOMPARE(verdictText(DoseVerdict::ReducedWithoutCriterion), QStringLiteral("dose réduite sans critère de réduction"));
    QCOMPARE(verdictText(DoseVerdict::FullDespiteCriteria), QStringLiteral("dose pleine malgré les critères"));
    QCOMPARE(verdictText(DoseVerdict::ContraindicatedAtClearance), QStringLiteral("contre-indiqué à cette clairance"));
}

// Every drug of the list is named by at least one row, and its name leads the row's text.
void TestDoacDose::everyDrugHasARule()
{
    // Collects the drugs that the rules mention, then compares them with the full list. A drug
    // added to interactingDrugs() without a rule fails here.
    std::set<InteractingDrug> named;
    for (const DoseRule &rule : doseRules()) {
        // The drug field is read only for rules about a drug; the others would add a value that
        // says nothing about coverage.
        if (rule.quantity != DoseQuantity::Drug)
            continue;
        named.insert(rule.drug);
        // Only the first word has to match, so a text may add details, as in "kétoconazole par
        // voie générale".
        QVERIFY2(QString::fromUtf8(rule.text).startsWith(drugName(rule.drug).section(u' ', 0, 0)), rule.text);
    }
    for (InteractingDrug drug : interactingDrugs())
        QVERIFY2(named.count(drug), qPrintable(drugName(drug)));
}

// Each row names its molecule's summary and a grade; each molecule has its doses and a renal limit.
void TestDoacDose::tableRowsAreSourced()
{
    for (const DoseRule &rule : doseRules()) {
        const DoacRegimen *regimen = regimenFor(rule.molecule);
        // Has to come before the next check, which reads regimen->name. QVERIFY leaves the
        // function on failure, so a rule whose molecule has no regimen is reported and the null
        // pointer is never followed.
        QVERIFY(regimen);
        QVERIFY2(QString::fromUtf8(rule.source).contains(QString::fromUtf8(regimen->name)), rule.text);
        QVERIFY2(QString::fromUtf8(rule.source).startsWith(QStringLiteral("RCP européen")), rule.text);
        QVERIFY2(rule.grade >= 'A' && rule.grade <= 'D', rule.text);
    }
    for (const DoacRegimen &regimen : doacRegimens()) {
        // Strictly less: with equal doses a prescription could not be told apart as full or
        // reduced.
        QVERIFY(regimen.reducedMg < regimen.standardMg);
        // Looks for a rule that excludes the molecule on its clearance. Both the kind and the
        // quantity are tested, because dialysis also leads to the verdict of contraindication at
        // this clearance. The two doseRules() calls must refer to the same container, as their
        // iterators form one range.
        const bool renal = std::any_of(doseRules().begin(), doseRules().end(), [&regimen](const DoseRule &rule) {
            return rule.molecule == regimen.molecule && rule.kind == DoseRuleKind::ExcludesAtClearance
                   && rule.quantity == DoseQuantity::Clearance;
        });
        QVERIFY2(renal, regimen.name);
    }
}

// Complete sentences, one row for each way the reason is built. They are compared whole, so the
// decimal comma, the separators and the order of the criteria are all part of what is expected.
void TestDoacDose::reasonSaysWhatTheCriteriaGive_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("reason");
    QTest::newRow("apixaban full despite")
        << "apixaban 5x2 age=80 weight=60"
        << "Critères de réduction réunis : âge ≥ 80 ans ; poids ≤ 60 kg. Les critères donnent 2,5 mg deux fois par "
           "jour (RCP européen d'Eliquis (apixaban), rubrique 4.2).";
    // With one criterion out of two, the sentence names the one that is met, says how many are
    // needed and lists the whole choice. The clearance comes after "ou" because it is enough
    // alone.
    QTest::newRow("apixaban reduced on one criterion")
        << "apixaban 2.5x2 age=80"
        << "Aucun critère de réduction réuni (âge ≥ 80 ans seul : il en faut 2) ; réduction si au moins 2 critères "
           "parmi : âge ≥ 80 ans ; poids ≤ 60 kg ; créatininémie ≥ 133 µmol/l (1,5 mg/dl) ; ou clairance de 15 à 29 "
           "ml/min. Les critères donnent la dose pleine, 5 mg deux fois par jour (RCP européen d'Eliquis (apixaban), "
           "rubrique 4.2).";
    // The dose is right here, and the reason still mentions the reduction that is left to the
    // physician.
    QTest::newRow("dabigatran full, choice left")
        << "dabigatran 150x2 age=77"
        << "Aucun critère de réduction réuni : les critères donnent la dose pleine, 150 mg deux fois par jour (RCP "
           "européen de Pradaxa (dabigatran), rubrique 4.2). Réduction à 110 mg deux fois par jour laissée au choix "
           "du médecin : âge de 75 à 79 ans.";
    // For a drug that rules the molecule out, the reason cites another section of the summary,
    // 4.3, and says nothing about the dose.
    QTest::newRow("dabigatran with dronedarone")
        << "dabigatran 150x2 drugs=dronédarone"
        << "dronédarone : association contre-indiquée avec le dabigatran (RCP européen de Pradaxa (dabigatran), "
           "rubrique 4.3).";
    QTest::newRow("rivaroxaban 10 mg")
        << "rivaroxaban 10x1"
        << "Dans la fibrillation atriale, le rivaroxaban se donne à 20 mg une fois par jour, ou à 15 mg une fois par "
           "jour selon les critères ; 10 mg une fois par jour n'est aucune des deux (RCP européen de Xarelto "
           "(rivaroxaban), rubrique 4.2).";
    // Several missing facts are listed in one sentence, the weight before the drugs.
    QTest::newRow("missing") << "edoxaban 60x1 weight=? drugs=?"
                             << "Vérification impossible : à renseigner, le poids, les médicaments associés.";
}

void TestDoacDose::reasonSaysWhatTheCriteriaGive()
{
    QFETCH(QString, description);
    QFETCH(QString, reason);
    QCOMPARE(checkDoacDose(patient(description)).reason, reason);
}

// The bilan's facts as the dose check reads them: the molecule only under a direct anticoagulant,
// the clearance typed or else computed (Cockcroft-Gault), dialysis from the kidney replacement.
void TestDoacDose::inputFromFacts()
{
    PatientFacts facts;
    facts.sex = Sex::Female;
    facts.age = aged(85, 85);
    facts.weight = 50;
    facts.creatinine = 100;
    facts.directAnticoagulant = Doac::Apixaban;
    facts.doseMg = 2.5;
    facts.intakesPerDay = 2;
    facts.kidneyReplacement = KidneyReplacement::None;
    // The molecule, dose and intakes are already filled in, but the treatment recorded is a
    // vitamin K antagonist. The molecule must then be ignored, or the check would judge a drug the
    // patient does not take.
    facts.anticoagulant = Anticoagulant::VitaminKAntagonist;
    QCOMPARE(doacDoseInput(facts).molecule, Doac::Unknown);
    facts.anticoagulant = Anticoagulant::Direct;
    DoacDoseInput input = doacDoseInput(facts);
    QCOMPARE(input.molecule, Doac::Apixaban);
    // For a woman of 85 years, 50 kg and 100 µmol/l, (140 - 85) × 50 × 0.85 / (72 × 100 / 88.4)
    // gives 28.7. The expected value is the whole number 29, so the rounding belongs to the
    // conversion.
    QCOMPARE(input.clearance, Measure(29)); // 28.7, as a laboratory prints it
    // A recorded absence of kidney replacement gives a known no, not an unset fact.
    QCOMPARE(input.dialysis, Fact(false));
    // No list of interacting drugs has been entered so far, and it must stay unset. An empty list
    // would claim that the patient takes none.
    QVERIFY(!input.drugs);
    // The weight and creatinine are still present and would again give 29, so the 41 expected
    // below shows that the typed value takes precedence over the computed one.
    facts.creatinineClearance = 41;
    facts.kidneyReplacement = KidneyReplacement::Dialysis;
    facts.namedInteractingDrugs = std::vector<InteractingDrug>{InteractingDrug::Verapamil};
    input = doacDoseInput(facts);
    QCOMPARE(input.clearance, Measure(41));
    QCOMPARE(input.dialysis, Fact(true));
    QVERIFY(input.drugs && input.drugs->size() == 1);
}

QTEST_GUILESS_MAIN(TestDoacDose)
#include "tst_doacdose.moc"
