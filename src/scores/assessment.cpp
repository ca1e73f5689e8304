#include "scores/assessment.h"

#include "scores/factagreement.h"
#include "scores/scorerange.h"
#include "scores/summary.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace Quilbran {

namespace {

// French typography: a non-breaking space before ":" and ";" and between a number and its unit.
const QString kNbsp = QStringLiteral("\u00a0");

QString trimmedCaption(const RiskItem &item)
{
    return QString::fromUtf8(item.caption).trimmed();
}

// The lowest and highest points a component of the REACH grid can give with the facts known.
using Range = std::pair<int, int>;

Range factPoints(Fact fact, int points)
{
    if (!fact)
        return {0, points};
    return *fact ? Range{points, points} : Range{0, 0};
}

Range reachAge(const PatientFacts &facts)
{
    auto points = [](int age) { return age >= 75 ? 6 : age >= 65 ? 4 : age >= 55 ? 2 : 0; };
    if (!facts.age || facts.age->status != Age::AgeRange::Status::Known)
        return {0, 6};
    return {points(facts.age->minimum), points(facts.age->maximum)};
}

Range reachSmoking(Smoking smoking)
{
    switch (smoking) {
    case Smoking::Never: return {0, 0};
    case Smoking::Former: return {1, 1};
    case Smoking::Current: return {2, 2};
    case Smoking::Unknown: break;
    }
    return {0, 2};
}

Range reachAntiplatelet(Fact aspirin, Fact other)
{
    // Aspirin alone 1, another antiplatelet alone 2, both 4.
    auto points = [](bool a, bool o) { return a && o ? 4 : o ? 2 : a ? 1 : 0; };
    int low = 4, high = 0;
    for (bool a : {false, true}) {
        if (aspirin && *aspirin != a)
            continue;
        for (bool o : {false, true}) {
            if (other && *other != o)
                continue;
            low = std::min(low, points(a, o));
            high = std::max(high, points(a, o));
        }
    }
    return {low, high};
}

} // namespace

const QString kScoreCaution = QStringLiteral(
    "Un score hémorragique élevé ne justifie pas à lui seul de renoncer à l'anticoagulation\u00a0: il sert "
    "à repérer et corriger les facteurs modifiables et à rapprocher la surveillance (ESC\u00a02024, "
    "ACC/AHA\u00a02023).");

const QString kNotComparable = QStringLiteral(
    "Les chiffres viennent de populations, de définitions et de durées différentes\u00a0: ils ne se "
    "comparent pas d'une ligne à l'autre.");

std::vector<std::optional<bool>> ruleAnswers(const ScoreDefinition &definition, const PatientFacts &facts)
{
    // Contradicted facts decide nothing; implied ones count.
    const PatientFacts agreed = Facts::agreed(facts);
    std::vector<std::optional<bool>> answers;
    answers.reserve(definition.items.size());
    for (const RiskItem &item : definition.items)
        answers.push_back(item.rule ? item.rule(agreed) : std::optional<bool>());
    return answers;
}

std::vector<Answer> answersFromFacts(const ScoreDefinition &definition, const PatientFacts &facts,
                                     std::span<const Answer> current)
{
    std::vector<Answer> answers(current.begin(), current.end());
    answers.resize(definition.items.size(), Answer::Unanswered);
    const std::vector<std::optional<bool>> decided = ruleAnswers(definition, facts);
    for (std::size_t row = 0; row < answers.size(); ++row) {
        if (!decided[row])
            continue;
        const Answer wanted = *decided[row] ? Answer::Yes : Answer::No;
        if (answers[row] == wanted)
            continue;
        answers[row] = wanted;
        // The check's evaluation applies the linked-item rule at once.
        for (int cleared : linkedRowsToClear(definition, answers))
            answers[std::size_t(cleared)] = Answer::No;
    }
    return answers;
}

std::int32_t maximumSum(const ScoreDefinition &definition)
{
    std::int32_t sum = 0;
    std::int32_t linked = 0;
    for (const RiskItem &item : definition.items) {
        if (item.linked)
            linked = std::max(linked, item.points);
        else
            sum += item.points;
    }
    return sum + linked;
}

QString populationText(const ScoreDefinition &definition)
{
    return QString::fromUtf8(definition.population);
}

ScoreLine scoreLine(const ScoreDefinition &definition, const PatientFacts &facts, std::span<const Answer> answers,
                    std::span<const Answer> fromFacts, const Evaluation *shown)
{
    ScoreLine line;
    line.definition = &definition;
    line.answers.assign(answers.begin(), answers.end());
    line.answers.resize(definition.items.size(), Answer::Unanswered);
    // The answers as they stand now: a sheet not evaluated since its answers were set (one never shown,
    // say) still holds older point fields, which only its unanswered items keep.
    line.result = shown ? evaluate(definition, line.answers, shown->points) : evaluate(definition, line.answers);
    const std::vector<std::optional<bool>> decided = ruleAnswers(definition, facts);
    for (std::size_t row = 0; row < definition.items.size(); ++row) {
        const RiskItem &item = definition.items[row];
        if (line.answers[row] == Answer::Yes)
            // What the record states of a "oui": the criterion where the caption says it more broadly.
            line.scored << QString::fromUtf8(recordCaption(item)).trimmed();
        if (line.answers[row] == Answer::Unanswered)
            line.undecided << trimmedCaption(item);
        else if (decided[row] && row < fromFacts.size() && fromFacts[row] != line.answers[row])
            line.setByHand << trimmedCaption(item);
    }
    return line;
}

QString scoreLineText(const ScoreLine &line, const QLocale &locale)
{
    const ScoreDefinition &def = *line.definition;
    // An incomplete score is the range its open items allow, never one firm class.
    const SumRange range = sumRange(def, line.answers);
    if (line.incomplete() && !range.exact())
        return QString::fromUtf8(def.scoreName) + u' ' + rangeText(def, range, locale);
    Evaluation maximum = line.result;
    maximum.sum = maximumSum(def);
    QString text = QStringLiteral("%1 %2 / %3 — %4 — %5%6%7 (%8)")
                       .arg(QString::fromUtf8(def.scoreName), totalText(line.result, locale), totalText(maximum, locale),
                            QString::fromUtf8(bandWord(line.result.band.band)), riskText(line.result.band.risk, locale),
                            def.riskUnit[0] == '%' ? kNbsp : QStringLiteral(" "), QString::fromUtf8(def.riskUnit),
                            QString::fromUtf8(riskSource(def)));
    if (line.incomplete())
        text += QStringLiteral(" (incomplet)");
    return text;
}

ReachTotal reachGridTotal(const PatientFacts &facts)
{
    const Range parts[] = {
        reachAge(facts),
        factPoints(facts.peripheralArteryDisease, 1),
        factPoints(facts.heartFailure, 2),
        factPoints(facts.diabetes, 1),
        factPoints(Facts::negate(facts.hypercholesterolaemia), 1),
        factPoints(facts.knownHypertension, 2),
        reachSmoking(facts.smoking),
        reachAntiplatelet(facts.aspirin, facts.otherAntiplatelet),
        factPoints(Facts::onAnticoagulant(facts), 4),
    };
    ReachTotal total;
    for (const Range &part : parts) {
        total.minimum += part.first;
        total.maximum += part.second;
    }
    return total;
}

const BandRow &reachBand(int total)
{
    // The published classes and 2-year rates are those of the Ducrocq sheet's band table.
    return bandFor(ducrocqDefinition().bands, total);
}

QString reachLineText(const ReachTotal &total, const QLocale &locale)
{
    const QString head = QStringLiteral("Grille publiée REACH (Ducrocq\u00a02010)\u00a0: ");
    const QString unit = QString::fromUtf8(ducrocqDefinition().riskUnit);
    if (!total.exact()) {
        return head + QStringLiteral("de %1 à %2 / %3 (incomplet)").arg(total.minimum).arg(total.maximum).arg(kReachMaximum);
    }
    const BandRow &band = reachBand(total.minimum);
    return head + QStringLiteral("%1 / %2 — %3 — %4%5%6")
                      .arg(total.minimum)
                      .arg(kReachMaximum)
                      .arg(QString::fromUtf8(bandWord(band.band)), riskText(band.risk, locale), kNbsp, unit);
}

namespace {

// A kidney measure in whole numbers with its unit: "29\u00a0ml/min".
QString wholeNumber(double value)
{
    return QString::number(qRound64(value));
}

// The kidney measures known, for a factor's line: "clairance 29 ml/min, Cockcroft-Gault ; DFG 48
// ml/min/1,73 m², CKD-EPI 2021".
QString kidneyMeasuresText(const PatientFacts &facts)
{
    QStringList parts;
    if (const Measure clearance = Facts::creatinineClearance(facts))
        parts << QStringLiteral("clairance %1\u00a0ml/min, Cockcroft-Gault").arg(wholeNumber(*clearance));
    if (const Measure gfr = Facts::egfr(facts))
        parts << QStringLiteral("DFG %1\u00a0ml/min/1,73\u00a0m², CKD-EPI\u00a02021").arg(wholeNumber(*gfr));
    if (parts.isEmpty() && facts.creatinine)
        parts << QStringLiteral("créatinine %1\u00a0µmol/l").arg(riskText(*facts.creatinine));
    return parts.join(QStringLiteral("\u00a0; "));
}

// What to do of a reduced kidney function, by the anticoagulant: the dose of a direct one follows the
// creatinine clearance; a vitamin-K antagonist has no dose to adapt to it.
ModifiableFactor kidneyFactor(const PatientFacts &facts)
{
    const QString what = QStringLiteral("Fonction rénale diminuée (%1)").arg(kidneyMeasuresText(facts));
    switch (facts.anticoagulant) {
    case Anticoagulant::Direct:
        return {what,
                Facts::creatinineClearance(facts)
                    ? QStringLiteral("Adapter la dose de l'anticoagulant oral direct à la clairance de la créatinine "
                                     "(Cockcroft-Gault)\u00a0; surveiller la fonction rénale.")
                    : QStringLiteral("Calculer la clairance de la créatinine (Cockcroft-Gault, avec le poids) et y "
                                     "adapter la dose de l'anticoagulant oral direct\u00a0; surveiller la fonction rénale."),
                QStringLiteral("ESC\u00a02024\u00a0; RCP des AOD")};
    case Anticoagulant::VitaminKAntagonist:
        return {what, QStringLiteral("Surveiller la fonction rénale."), QStringLiteral("ESC\u00a02024")};
    case Anticoagulant::None:
    case Anticoagulant::Unknown: break;
    }
    return {what,
            QStringLiteral("Surveiller la fonction rénale\u00a0; si un anticoagulant oral direct est prescrit, en adapter "
                           "la dose à la clairance de la créatinine (Cockcroft-Gault)."),
            QStringLiteral("ESC\u00a02024\u00a0; RCP des AOD")};
}

} // namespace

QString simplifiedGridLineText(const ScoreLine &line, const QLocale &locale)
{
    Evaluation maximum = line.result;
    maximum.sum = maximumSum(*line.definition);
    QString text = QStringLiteral("Fiche Ducrocq %1 / %2 — grille de la fiche, non publiée (ni classe ni risque publiés)")
                       .arg(totalText(line.result, locale), totalText(maximum, locale));
    if (line.incomplete())
        text += QStringLiteral(" (incomplet)");
    return text;
}

std::vector<ModifiableFactor> modifiableFactors(const PatientFacts &given, const QLocale &locale)
{
    using namespace Facts;
    // Implied facts count (a TTR below 60 % is an unstable INR); a contradicted one still names its
    // factor while the question is open.
    const PatientFacts facts = withImplied(given);
    std::vector<ModifiableFactor> list;
    auto number = [&locale](double value) { return riskText(value, locale); };

    // The ESC 2024 target for a treated systolic pressure: 120 to 129 mmHg where it is tolerated.
    if (atLeast(facts.systolicPressure, 130.0) == true)
        list.push_back({QStringLiteral("Pression artérielle au-dessus de la cible (PAS %1%2mmHg)")
                            .arg(number(*facts.systolicPressure), kNbsp),
                        QStringLiteral("Abaisser la pression systolique vers 120 à 129\u00a0mmHg si c'est toléré, sinon "
                                       "au plus bas raisonnablement possible."),
                        QStringLiteral("ESC\u00a02024 (pression artérielle)\u00a0; NICE NG196")});

    // Under a vitamin-K antagonist, a time in range below 70 % is poor control.
    const Fact poorRange = below(facts.timeInRange, 70.0);
    if (onVitaminKAntagonist(facts) == true && (facts.unstableInr == true || poorRange == true)) {
        const QString what = poorRange == true
            ? QStringLiteral("INR mal équilibré sous AVK (TTR %1%2%, objectif ≥\u00a070%2%)").arg(number(*facts.timeInRange), kNbsp)
            : QStringLiteral("INR instable sous AVK");
        list.push_back({what,
                        QStringLiteral("Resserrer le suivi de l'INR et en chercher les causes (observance, interactions, "
                                       "alimentation)\u00a0; envisager un anticoagulant oral direct si le patient y est "
                                       "éligible."),
                        QStringLiteral("ESC\u00a02024\u00a0; NICE NG196")});
    }

    // Whatever the anticoagulant, prescribed or not yet: the patient is assessed before one is started.
    if (any({facts.aspirin, facts.otherAntiplatelet, facts.nsaid}) == true) {
        QStringList drugs;
        if (facts.aspirin == true)
            drugs << QStringLiteral("aspirine");
        if (facts.otherAntiplatelet == true)
            drugs << QStringLiteral("autre antiagrégant");
        if (facts.nsaid == true)
            drugs << QStringLiteral("AINS");
        list.push_back({QStringLiteral("Antiagrégant ou AINS\u00a0: %1").arg(drugs.join(QStringLiteral(", "))),
                        QStringLiteral("Revoir l'indication de l'antiagrégant, éviter les AINS\u00a0; protéger l'estomac "
                                       "si l'association avec un anticoagulant reste nécessaire."),
                        QStringLiteral("ESC\u00a02024\u00a0; ACC/AHA\u00a02023\u00a0; NICE NG196")});
    }

    if (facts.serotoninReuptakeInhibitor == true)
        list.push_back({QStringLiteral("Antidépresseur ISRS ou IRSNa"),
                        QStringLiteral("En peser l'indication\u00a0: il augmente le risque hémorragique avec un "
                                       "anticoagulant ou un antiagrégant\u00a0; surveiller les saignements."),
                        QStringLiteral("NICE NG196")});

    if (facts.interactingDrug == true)
        list.push_back({QStringLiteral("Médicament interagissant avec l'anticoagulant"),
                        QStringLiteral("Vérifier l'association dans le RCP de l'anticoagulant (déconseillée, dose à "
                                       "adapter, INR à contrôler)."),
                        QStringLiteral("ACC/AHA\u00a02023\u00a0; RCP de l'anticoagulant")});

    if (any({facts.alcoholExcess, facts.alcoholAbuse}) == true)
        list.push_back({facts.alcoholAbuse == true
                            ? QStringLiteral("Abus d'alcool")
                            : QStringLiteral("Consommation excessive d'alcool (≥\u00a08\u00a0verres standard par semaine)"),
                        QStringLiteral("Repérer et aider à réduire la consommation (intervention brève)."),
                        QStringLiteral("NICE NG196\u00a0; ESC\u00a02024")});

    if (anaemia(facts) == true) {
        const QString what = facts.haemoglobin
            ? QStringLiteral("Anémie (hémoglobine %1%2g/l)").arg(number(*facts.haemoglobin), kNbsp)
            : QStringLiteral("Anémie");
        list.push_back({what, QStringLiteral("En rechercher et en traiter la cause (carence en fer, saignement occulte)."),
                        QStringLiteral("ESC\u00a02024\u00a0; NICE NG196")});
    }

    // Dialysis is not modifiable (nonModifiableFactors); a transplant's graft function may be low.
    const bool noKidneyMeasure = !creatinineClearance(facts) && !egfr(facts);
    if (onDialysis(facts) != true
        && (below(creatinineClearance(facts), 60.0) == true || below(egfr(facts), 60.0) == true
            || (noKidneyMeasure && above(facts.creatinine, 133.0) == true)))
        list.push_back(kidneyFactor(facts));

    // Thrombocytopenia as usually defined, below 150 G/l.
    if (below(facts.platelets, 150.0) == true)
        list.push_back({QStringLiteral("Thrombopénie (plaquettes %1%2G/l)").arg(number(*facts.platelets), kNbsp),
                        QStringLiteral("En rechercher la cause\u00a0; avis spécialisé si elle est marquée ou inexpliquée."),
                        QStringLiteral("ESC\u00a02024 (plaquettes basses)")});

    if (facts.fallRisk == true)
        list.push_back({QStringLiteral("Risque de chute"),
                        QStringLiteral("Prévenir les chutes (causes, traitements, domicile)\u00a0; ce risque ne justifie pas "
                                       "à lui seul l'arrêt de l'anticoagulant."),
                        QStringLiteral("Gage\u00a02005\u00a0; ESC\u00a02024")});

    if (facts.smoking == Smoking::Current)
        list.push_back({QStringLiteral("Tabagisme actuel"),
                        QStringLiteral("Proposer et accompagner l'arrêt du tabac."),
                        QStringLiteral("Ducrocq\u00a02010 (facteur du score REACH)")});
    return list;
}

std::vector<ModifiableFactor> nonModifiableFactors(const PatientFacts &facts)
{
    std::vector<ModifiableFactor> list;
    switch (facts.kidneyReplacement) {
    case KidneyReplacement::Dialysis:
        list.push_back({QStringLiteral("Dialyse chronique"),
                        QStringLiteral("Anticoagulants oraux directs en général non recommandés en dialyse\u00a0; décider "
                                       "du traitement avec le néphrologue."),
                        QStringLiteral("ESC\u00a02024\u00a0; RCP des AOD")});
        break;
    case KidneyReplacement::Transplant:
        list.push_back({QStringLiteral("Greffe rénale"),
                        QStringLiteral("Suivre la fonction du greffon\u00a0; vérifier les interactions des "
                                       "immunosuppresseurs avec l'anticoagulant."),
                        QStringLiteral("ESC\u00a02024\u00a0; RCP de l'anticoagulant")});
        break;
    case KidneyReplacement::None:
    case KidneyReplacement::Unknown: break;
    }
    return list;
}

namespace {

QString yesNo(Fact fact)
{
    return *fact ? QStringLiteral("oui") : QStringLiteral("non");
}

// " le 03/01/2027", and how it stands to the examination: more than three months before, or after it.
QString sampleDateText(const QDate &sampled, const QDate &examination)
{
    if (!sampled.isValid())
        return QString();
    QString text = QStringLiteral(" le ") + sampled.toString(QStringLiteral("dd/MM/yyyy"));
    if (examination.isValid() && sampled < examination.addMonths(-3))
        text += QStringLiteral(", plus de trois mois avant l'examen");
    else if (examination.isValid() && sampled > examination)
        text += QStringLiteral(", après la date de l'examen");
    return text;
}

// A measurement in the canonical unit `unit` the scores read ("150\u00a0µmol/l"); typed or read in
// another unit, in that unit first with the canonical value after it ("17\u00a0mg/l (150\u00a0µmol/l)");
// then its sample date when a lab report gave one.
QString measuredText(double value, const QString &unit, Quantity quantity, const MeasurementOrigins &origins,
                     const QDate &examination, const QLocale &locale)
{
    QString text = QStringLiteral("%1\u00a0%2").arg(riskText(value, locale), unit);
    const auto found = origins.find(quantity);
    if (found == origins.end())
        return text;
    const MeasurementOrigin &origin = found->second;
    // A unit relative to the upper limit of normal cannot be given back without that limit.
    const MeasurementUnit *chosen = origin.unit.isEmpty() ? nullptr : unitBySymbol(quantity, origin.unit);
    if (chosen && chosen != &canonicalUnit(quantity) && !chosen->relative && chosen->factor > 0)
        text = QStringLiteral("%1\u00a0%2 (%3\u00a0%4)")
                   .arg(frenchNumber(value / chosen->factor), origin.unit,
                        frenchNumber(value, measurement(quantity).decimals), unit);
    return text + sampleDateText(origin.sampleDate, examination);
}

} // namespace

QStringList factLines(const PatientFacts &facts, const QLocale &locale)
{
    return factLines(facts, MeasurementOrigins(), QDate(), locale);
}

QStringList factLines(const PatientFacts &facts, const MeasurementOrigins &origins, const QDate &examinationDate,
                      const QLocale &locale)
{
    // What the facts given imply is written as such; a contradiction is asked at the end.
    const PatientFacts implied = Facts::agreed(facts);
    QStringList lines;
    QStringList unknown;

    QStringList patient;
    switch (facts.sex) {
    case Sex::Male: patient << QStringLiteral("homme"); break;
    case Sex::Female: patient << QStringLiteral("femme"); break;
    case Sex::Unknown: unknown << QStringLiteral("sexe"); break;
    }
    if (facts.age && facts.age->status == Age::AgeRange::Status::Known)
        patient << (facts.age->exact() ? QStringLiteral("%1\u00a0ans").arg(facts.age->minimum)
                                       : QStringLiteral("%1 ou %2\u00a0ans").arg(facts.age->minimum).arg(facts.age->maximum));
    else
        unknown << QStringLiteral("âge");
    if (!patient.isEmpty())
        lines << QStringLiteral("Patient\u00a0: ") + patient.join(QStringLiteral(", "));

    QStringList measures;
    auto measure = [&](const Measure &value, const QString &name, const QString &unit, Quantity quantity) {
        if (value)
            measures << QStringLiteral("%1 %2").arg(name, measuredText(*value, unit, quantity, origins, examinationDate, locale));
        else
            unknown << name;
    };
    measure(facts.creatinine, QStringLiteral("créatinine"), QStringLiteral("µmol/l"), Quantity::Creatinine);
    measure(facts.weight, QStringLiteral("poids"), QStringLiteral("kg"), Quantity::Weight);
    // Each kidney measure by its name and how it was obtained, in whole numbers; computed, it carries
    // no date of its own (the creatinine's is given with it).
    auto kidney = [&](Quantity quantity, bool computed, const QString &method) {
        const auto origin = origins.find(quantity);
        const bool fromReport = origin != origins.end() && (origin->second.sampleDate.isValid() || !origin->second.source.isEmpty());
        if (computed)
            return QStringLiteral("(calculé, %1)").arg(method);
        if (!fromReport)
            return QStringLiteral("(saisi)");
        return QStringLiteral("(résultat du laboratoire)") + sampleDateText(origin->second.sampleDate, examinationDate);
    };
    bool computed = false;
    if (const Measure gfr = Facts::egfr(facts, &computed))
        measures << QStringLiteral("DFG %1\u00a0ml/min/1,73\u00a0m² %2")
                        .arg(wholeNumber(*gfr), kidney(Quantity::Egfr, computed, QStringLiteral("CKD-EPI\u00a02021")));
    else
        unknown << QStringLiteral("DFG");
    if (const Measure clearance = Facts::creatinineClearance(facts, &computed))
        measures << QStringLiteral("clairance de la créatinine %1\u00a0ml/min %2")
                        .arg(wholeNumber(*clearance), kidney(Quantity::CreatinineClearance, computed, QStringLiteral("Cockcroft-Gault")));
    else
        unknown << QStringLiteral("clairance de la créatinine");
    measure(facts.haemoglobin, QStringLiteral("hémoglobine"), QStringLiteral("g/l"), Quantity::Haemoglobin);
    measure(facts.haematocrit, QStringLiteral("hématocrite"), QStringLiteral("%"), Quantity::Haematocrit);
    measure(facts.platelets, QStringLiteral("plaquettes"), QStringLiteral("G/l"), Quantity::Platelets);
    measure(facts.systolicPressure, QStringLiteral("PAS"), QStringLiteral("mmHg"), Quantity::SystolicPressure);
    if (facts.anticoagulant == Anticoagulant::VitaminKAntagonist) {
        measure(facts.timeInRange, QStringLiteral("TTR"), QStringLiteral("%"), Quantity::TimeInRange);
        if (facts.unstableInr)
            measures << QStringLiteral("INR instables\u00a0: ") + yesNo(facts.unstableInr);
        else if (implied.unstableInr)
            measures << QStringLiteral("INR instables\u00a0: ") + yesNo(implied.unstableInr) + QStringLiteral(" (d'après le TTR)");
        else
            unknown << QStringLiteral("stabilité de l'INR");
    }
    if (!measures.isEmpty())
        lines << QStringLiteral("Mesures\u00a0: ") + measures.join(QStringLiteral("\u00a0; "));

    QStringList liver;
    switch (facts.liver) {
    case LiverDisease::None: liver << QStringLiteral("aucune hépatopathie"); break;
    case LiverDisease::Chronic: liver << QStringLiteral("hépatopathie chronique sans cirrhose"); break;
    case LiverDisease::Cirrhosis: liver << QStringLiteral("cirrhose"); break;
    case LiverDisease::Unknown: unknown << QStringLiteral("hépatopathie"); break;
    }
    const std::tuple<const Measure *, const char *, Quantity> liverTests[] = {
        {&facts.bilirubin, "bilirubine", Quantity::Bilirubin},
        {&facts.transaminases, "ASAT/ALAT", Quantity::Asat},
        {&facts.alkalinePhosphatase, "PAL", Quantity::AlkalinePhosphatase}};
    for (const auto &[value, name, quantity] : liverTests) {
        if (*value)
            liver << QStringLiteral("%1 %2").arg(QString::fromUtf8(name),
                                                 measuredText(**value, QStringLiteral("× la normale"), quantity, origins,
                                                              examinationDate, locale));
    }
    if (facts.albumin)
        liver << QStringLiteral("albumine ")
                     + measuredText(*facts.albumin, QStringLiteral("g/l"), Quantity::Albumin, origins, examinationDate, locale);
    if (!liver.isEmpty())
        lines << QStringLiteral("Foie\u00a0: ") + liver.join(QStringLiteral("\u00a0; "));

    QStringList present, absent;
    // A fact as given; one not given but implied by the others, marked so.
    auto history = [&](Fact PatientFacts::*member, const char *name) {
        const QString text = QString::fromUtf8(name);
        if (const Fact fact = facts.*member)
            (*fact ? present : absent) << text;
        else if (const Fact deduced = implied.*member)
            (*deduced ? present : absent) << text + QStringLiteral(" (par déduction)");
        else
            unknown << text;
    };
    history(&PatientFacts::previousBleeding, "hémorragie avant ce séjour");
    history(&PatientFacts::bleedingThisStay, "hémorragie pendant ce séjour");
    if (Facts::anyBleeding(facts) != false) {
        history(&PatientFacts::majorBleeding, "hémorragie grave");
        history(&PatientFacts::gastrointestinalBleeding, "hémorragie digestive");
        history(&PatientFacts::intracranialBleeding, "hémorragie intracrânienne");
    }
    history(&PatientFacts::bleedingDiathesis, "maladie hémorragique");
    history(&PatientFacts::knownAnaemia, "anémie connue");
    switch (facts.stroke) {
    case StrokeHistory::None: absent << QStringLiteral("AVC"); break;
    case StrokeHistory::Ischaemic: present << QStringLiteral("AVC ischémique"); break;
    case StrokeHistory::Haemorrhagic: present << QStringLiteral("AVC hémorragique"); break;
    case StrokeHistory::Both: present << QStringLiteral("AVC ischémique et hémorragique"); break;
    case StrokeHistory::Unknown: unknown << QStringLiteral("AVC"); break;
    }
    history(&PatientFacts::transientAttackOrEmbolism, "AIT ou embolie artérielle");
    history(&PatientFacts::recentMyocardialInfarction, "infarctus récent");
    history(&PatientFacts::coronaryOrAorticDisease, "infarctus ancien, coronaropathie ou plaque aortique");
    history(&PatientFacts::heartFailure, "insuffisance cardiaque");
    history(&PatientFacts::peripheralArteryDisease, "artériopathie des membres inférieurs");
    history(&PatientFacts::knownHypertension, "HTA connue");
    history(&PatientFacts::diabetes, "diabète");
    history(&PatientFacts::hypercholesterolaemia, "hypercholestérolémie");
    switch (facts.kidneyReplacement) {
    case KidneyReplacement::None: absent << QStringLiteral("dialyse ou greffe rénale"); break;
    case KidneyReplacement::Dialysis: present << QStringLiteral("dialyse"); break;
    case KidneyReplacement::Transplant: present << QStringLiteral("greffe rénale"); break;
    case KidneyReplacement::Unknown: unknown << QStringLiteral("dialyse ou greffe"); break;
    }
    history(&PatientFacts::metastaticCancer, "cancer métastatique récent");
    history(&PatientFacts::fallRisk, "risque de chute");
    history(&PatientFacts::cyp2c9Variant, "variant CYP2C9");
    history(&PatientFacts::alcoholAbuse, "abus d'alcool");
    history(&PatientFacts::alcoholExcess, "alcool ≥\u00a08\u00a0verres standard (10\u00a0g) par semaine");
    history(&PatientFacts::drugAbuse, "toxicomanie");
    // Asked only under a direct anticoagulant, for its dose.
    if (facts.anticoagulant == Anticoagulant::Direct) {
        history(&PatientFacts::digestiveDisease, "gastrite, œsophagite ou reflux");
        history(&PatientFacts::highBleedingRisk, "risque hémorragique élevé (jugé par le médecin)");
    }
    switch (facts.smoking) {
    case Smoking::Never: absent << QStringLiteral("tabac"); break;
    case Smoking::Former: present << QStringLiteral("ancien fumeur"); break;
    case Smoking::Current: present << QStringLiteral("fumeur actuel"); break;
    case Smoking::Unknown: unknown << QStringLiteral("tabac"); break;
    }
    if (!present.isEmpty())
        lines << QStringLiteral("Antécédents présents\u00a0: ") + present.join(QStringLiteral("\u00a0; "));
    if (!absent.isEmpty())
        lines << QStringLiteral("Absents\u00a0: ") + absent.join(QStringLiteral("\u00a0; "));

    QStringList treatments;
    switch (facts.anticoagulant) {
    case Anticoagulant::None: treatments << QStringLiteral("pas d'anticoagulant oral"); break;
    case Anticoagulant::VitaminKAntagonist: treatments << QStringLiteral("antivitamine K"); break;
    case Anticoagulant::Direct: treatments << QStringLiteral("anticoagulant oral direct"); break;
    case Anticoagulant::Unknown: unknown << QStringLiteral("anticoagulant"); break;
    }
    const std::pair<Fact, const char *> drugs[] = {{facts.aspirin, "aspirine"},
                                                   {facts.otherAntiplatelet, "autre antiagrégant"},
                                                   {facts.nsaid, "AINS"},
                                                   {facts.serotoninReuptakeInhibitor, "ISRS ou IRSNa"},
                                                   {facts.interactingDrug, "médicament interagissant"}};
    for (const auto &[fact, name] : drugs) {
        if (!fact)
            unknown << QString::fromUtf8(name);
        else
            treatments << QStringLiteral("%1\u00a0: %2").arg(QString::fromUtf8(name), yesNo(fact));
    }
    if (!treatments.isEmpty())
        lines << QStringLiteral("Traitements\u00a0: ") + treatments.join(QStringLiteral("\u00a0; "));
    if (!unknown.isEmpty())
        lines << QStringLiteral("Non renseignés\u00a0: ") + unknown.join(QStringLiteral(", "));
    for (const Contradiction &contradiction : Facts::contradictions(facts))
        lines << QStringLiteral("À vérifier\u00a0: ") + contradiction.question;
    return lines;
}

namespace {

// The captions of a stroke score's items answered "oui", and of those the facts leave open.
void strokeItems(const StrokeScoreResult &result, QStringList &scored, QStringList &open)
{
    const std::span<const StrokeItem> items = result.definition->items;
    for (std::size_t i = 0; i < items.size() && i < result.answers.size(); ++i) {
        const QString caption = QString::fromUtf8(items[i].caption);
        if (result.answers[i] == Answer::Yes)
            scored << caption;
        else if (result.answers[i] == Answer::Unanswered)
            open << caption;
    }
}

void addStrokeScore(QStringList &lines, const StrokeScoreResult &result, const QString &prefix, bool withItems)
{
    // The indication, told once above, is not repeated on each score.
    StrokeScoreResult shown = result;
    shown.indication = Indication::AtrialFibrillation;
    lines << prefix + adviceText(shown);
    lines << QStringLiteral("  ") + rateText(shown);
    if (!withItems)
        return;
    QStringList scored;
    QStringList open;
    strokeItems(result, scored, open);
    lines << QStringLiteral("  Items comptés\u00a0: ")
                 + (scored.isEmpty() ? QStringLiteral("aucun") : scored.join(QStringLiteral("\u00a0; ")));
    if (!open.isEmpty())
        lines << QStringLiteral("  Non déduits des données\u00a0: ") + open.join(QStringLiteral("\u00a0; "));
}

} // namespace

void addStrokeAndDose(AssessmentReport &report, const PatientFacts &facts)
{
    const PatientFacts agreedFacts = Facts::agreed(facts);
    const StrokeRiskInput stroke = strokeRiskInput(agreedFacts);
    report.stroke = evaluateStrokeScore(cha2ds2VaDefinition(), stroke);
    report.olderStroke = evaluateStrokeScore(cha2ds2VascDefinition(), stroke);
    report.fixedFactors = nonModifiableFactors(facts);
    report.doseInput = doacDoseInput(agreedFacts);
    report.dose.reset();
    if (facts.anticoagulant == Anticoagulant::Direct)
        report.dose = checkDoacDose(report.doseInput);
}

QStringList strokeScoreLines(const AssessmentReport &report)
{
    QStringList lines;
    if (!report.stroke.definition)
        return lines;
    if (report.stroke.notApplicable()) {
        lines << notApplicableText(*report.stroke.definition, report.stroke.indication);
        return lines;
    }
    if (report.stroke.indication == Indication::Unknown)
        lines << QStringLiteral("Indication non renseignée\u00a0: ces scores ne valent que pour la fibrillation atriale.");
    addStrokeScore(lines, report.stroke, QString(), true);
    // The same items, and the sex: its items would repeat those above.
    if (report.olderStroke.definition)
        addStrokeScore(lines, report.olderStroke, QStringLiteral("Recommandations antérieures (ESC\u00a02020)\u00a0: "), false);
    return lines;
}

QStringList doseCheckLines(const AssessmentReport &report)
{
    QStringList lines;
    if (!report.dose)
        return lines;
    const QString title = QString::fromUtf8(kDoseCheckTitle);
    const Indication indication = report.stroke.indication;
    if (indication != Indication::AtrialFibrillation && indication != Indication::Unknown) {
        // The doses of another indication (a venous thromboembolism's, for one) are not those of
        // atrial fibrillation: its criteria would call a right dose wrong.
        lines << title + QStringLiteral("\u00a0: non vérifiée, les critères de réduction du programme sont ceux "
                                        "de la fibrillation atriale et ne s'appliquent pas à cette indication.");
        return lines;
    }
    const DoacDoseInput &in = report.doseInput;
    QStringList what;
    if (const DoacRegimen *regimen = regimenFor(in.molecule))
        what << QString::fromUtf8(regimen->name);
    if (in.doseMg && in.intakesPerDay)
        what << regimenText(*in.doseMg, *in.intakesPerDay);
    const DoseCheck &check = *report.dose;
    QString head = title;
    if (!what.isEmpty())
        head += QStringLiteral(" (%1)").arg(what.join(u' '));
    // An undetermined check's reason says so itself, and what is missing.
    lines << head + QStringLiteral("\u00a0: ")
                 + (check.verdict == DoseVerdict::Undetermined ? check.reason
                                                                : verdictText(check.verdict) + QStringLiteral(" — ") + check.reason);
    for (const DoseRule *note : check.notes)
        lines << QStringLiteral("  Précaution\u00a0: %1 (%2)").arg(QString::fromUtf8(note->text), QString::fromUtf8(note->source));
    if (indication == Indication::Unknown)
        lines << QStringLiteral("  Critères de la fibrillation atriale\u00a0: indication non renseignée.");
    lines << QStringLiteral("  Ce que donnent les critères des RCP, pour la décision du médecin\u00a0: rien n'est prescrit.");
    return lines;
}

QString assessmentNote(const AssessmentReport &report, const QString &programme, const QLocale &locale)
{
    QStringList lines;
    lines << QString::fromUtf8(kAssessmentTitle) + QStringLiteral(" — ") + report.identity
                 + (programme.isEmpty() ? QString() : QStringLiteral(" — ") + programme);
    lines << report.facts;
    lines << QString();
    for (const ScoreLine &line : report.scores) {
        // The Ducrocq sheet's grid is the program's own: the published REACH grid heads its line.
        const bool ducrocq = line.definition == &ducrocqDefinition();
        lines << (ducrocq ? reachLineText(report.reach, locale) : scoreLineText(line, locale));
        lines << QStringLiteral("  ") + populationText(*line.definition);
        if (ducrocq)
            lines << QStringLiteral("  ") + simplifiedGridLineText(line, locale);
        lines << QStringLiteral("  Items comptés\u00a0: ")
                     + (line.scored.isEmpty() ? QStringLiteral("aucun") : line.scored.join(QStringLiteral("\u00a0; ")));
        if (line.incomplete())
            lines << QStringLiteral("  Non déduits des données\u00a0: ") + line.undecided.join(QStringLiteral("\u00a0; "));
        if (!line.setByHand.isEmpty())
            lines << QStringLiteral("  Réponse modifiée à la main sur la fiche\u00a0: ")
                         + line.setByHand.join(QStringLiteral("\u00a0; "));
    }
    lines << kNotComparable;
    if (const QStringList stroke = strokeScoreLines(report); !stroke.isEmpty()) {
        lines << QString() << QString::fromUtf8(kStrokeTitle) + QStringLiteral("\u00a0:");
        lines << stroke;
    }
    if (const QStringList dose = doseCheckLines(report); !dose.isEmpty())
        lines << QString() << dose;
    lines << QString();
    if (report.factors.empty()) {
        lines << QStringLiteral("Facteurs modifiables\u00a0: aucun d'après les données renseignées");
    } else {
        lines << QStringLiteral("Facteurs modifiables\u00a0:");
        for (const ModifiableFactor &factor : report.factors)
            lines << QStringLiteral("- %1\u00a0: %2 (%3)").arg(factor.factor, factor.action, factor.source);
    }
    if (!report.fixedFactors.empty()) {
        lines << QStringLiteral("Facteurs non modifiables\u00a0:");
        for (const ModifiableFactor &factor : report.fixedFactors)
            lines << QStringLiteral("- %1\u00a0: %2 (%3)").arg(factor.factor, factor.action, factor.source);
    }
    lines << kScoreCaution;
    return lines.join(QLatin1Char('\n'));
}

} // namespace Quilbran
