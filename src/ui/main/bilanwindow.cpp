#include "ui/main/bilanwindow.h"

#include "base/authors.h"
#include "widgets/messagebox.h"
#include "widgets/scorefigurewidget.h"
#include "report/assessmentfigure.h"
#include "report/assessmentreport.h"
#include "scores/factagreement.h"
#include "scores/summary.h"
#include "scores/assessmentmodel.h"
#include "ui/main/exportcommands.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace Quilbran {

namespace {

const QString kUnknown = QStringLiteral("(non renseigné)");

// A yes/no fact and where it lives in the facts.
struct YesNoFact
{
    const char *name;
    const char *label;
    Fact PatientFacts::*member;
};

// A measurement, its label with its unit, and where it lives.
struct MeasureFact
{
    const char *name;
    const char *label;
    Measure PatientFacts::*member;
};

// In the order a laboratory sheet is read; the kidney function, computed when it is not typed, after.
// Every measurement has an access key of its own (the letter after "&"), so that none needs a chain
// of Tab to reach; the letters are unique in the window (the groups and buttons have theirs).
const MeasureFact kMeasures[] = {
    {"factCreatinine", "C&réatininémie (µmol/l)", &PatientFacts::creatinine},
    {"factHaemoglobin", "Hémo&globine (g/l)", &PatientFacts::haemoglobin},
    {"factHaematocrit", "Hématocrit&e (%)", &PatientFacts::haematocrit},
    {"factPlatelets", "Pla&quettes (G/l)", &PatientFacts::platelets},
    {"factSystolicPressure", "Dernière pression s&ystolique (mmHg)", &PatientFacts::systolicPressure},
    {"factTimeInRange", "Temps dans la &zone thérapeutique sous AVK (%)", &PatientFacts::timeInRange},
};
const MeasureFact kKidneyMeasures[] = {
    {"factKidneyFunction", "&DFG estimé (ml/min/1,73 m²)", &PatientFacts::egfr},
};
const YesNoFact kInrFacts[] = {
    {"factUnstableInr", "INR instables ou trop élevés sous AVK", &PatientFacts::unstableInr},
};
const MeasureFact kLiverMeasures[] = {
    {"factBilirubin", "&Bilirubine (× la normale)", &PatientFacts::bilirubin},
    {"factTransaminases", "A&SAT ou ALAT, la plus haute (× la normale)", &PatientFacts::transaminases},
    {"factAlkalinePhosphatase", "Phosphatases a&lcalines (× la normale)", &PatientFacts::alkalinePhosphatase},
    {"factAlbumin", "Alb&uminémie (g/l)", &PatientFacts::albumin},
};
// A bleeding first, then what kind it was, then the rest.
const YesNoFact kBleedingFacts[] = {
    {"factPreviousBleeding", "Hémorragie avant le séjour actuel", &PatientFacts::previousBleeding},
    {"factMajorBleeding", "Hémorragie grave (hospitalisation, transfusion)", &PatientFacts::majorBleeding},
    {"factGastrointestinalBleeding", "Hémorragie digestive", &PatientFacts::gastrointestinalBleeding},
    {"factIntracranialBleeding", "Hémorragie intracrânienne", &PatientFacts::intracranialBleeding},
    {"factBleedingThisStay", "Hémorragie pendant le séjour actuel", &PatientFacts::bleedingThisStay},
    {"factBleedingDiathesis", "Maladie hémorragique (hémophilie…)", &PatientFacts::bleedingDiathesis},
    {"factKnownAnaemia", "Anémie connue", &PatientFacts::knownAnaemia},
};
// The commonest first.
const YesNoFact kHistoryFacts[] = {
    {"factKnownHypertension", "Hypertension artérielle connue ou traitée", &PatientFacts::knownHypertension},
    {"factDiabetes", "Diabète", &PatientFacts::diabetes},
    {"factHypercholesterolaemia", "Hypercholestérolémie", &PatientFacts::hypercholesterolaemia},
    {"factRecentInfarction", "Infarctus du myocarde récent", &PatientFacts::recentMyocardialInfarction},
    {"factHeartFailure", "Insuffisance cardiaque", &PatientFacts::heartFailure},
    {"factPeripheralArteryDisease", "Artériopathie des membres inférieurs", &PatientFacts::peripheralArteryDisease},
    {"factMetastaticCancer", "Cancer métastatique récent", &PatientFacts::metastaticCancer},
    {"factFallRisk", "Risque de chute excessif", &PatientFacts::fallRisk},
    {"factCyp2c9", "Variant CYP2C9*2 ou *3 connu", &PatientFacts::cyp2c9Variant},
    {"factAlcoholAbuse", "Abus d'alcool", &PatientFacts::alcoholAbuse},
    {"factDrugAbuse", "Abus de drogues (toxicomanie)", &PatientFacts::drugAbuse},
};
const YesNoFact kDrugFacts[] = {
    {"factAspirin", "Aspirine", &PatientFacts::aspirin},
    {"factOtherAntiplatelet", "Autre antiagrégant (clopidogrel…)", &PatientFacts::otherAntiplatelet},
    {"factNsaid", "Anti-inflammatoire non stéroïdien", &PatientFacts::nsaid},
};

// The choice lists of the facts with more than two values; the first is always "non renseigné", and
// the index in the list is the enum's value.
const QStringList kSexChoices{kUnknown, QStringLiteral("Homme"), QStringLiteral("Femme")};
// Each with its own first letter, which picks it from the keyboard: "n", "a", "d".
const QStringList kAnticoagulantChoices{kUnknown, QStringLiteral("Non"), QStringLiteral("Antivitamine K (AVK)"),
                                        QStringLiteral("Direct (AOD)")};
const QStringList kSmokingChoices{kUnknown, QStringLiteral("Jamais"), QStringLiteral("Ancien fumeur"),
                                  QStringLiteral("Fumeur actuel")};
const QStringList kStrokeChoices{kUnknown, QStringLiteral("Aucun"), QStringLiteral("Ischémique"),
                                 QStringLiteral("Hémorragique"), QStringLiteral("Ischémique et hémorragique")};
const QStringList kLiverChoices{kUnknown, QStringLiteral("Aucune, bilan normal"),
                                QStringLiteral("Chronique, sans cirrhose"), QStringLiteral("Cirrhose")};
const QStringList kKidneyChoices{kUnknown, QStringLiteral("Ni l'une ni l'autre"), QStringLiteral("Dialyse chronique"),
                                 QStringLiteral("Greffe rénale")};
const QStringList kYesNoChoices{kUnknown, QStringLiteral("Oui"), QStringLiteral("Non")};

// A number as typed, with a comma or a full stop; empty when the field is empty or not a number.
Measure parseMeasure(const QString &text)
{
    QString clean = text.trimmed();
    clean.replace(u',', u'.');
    bool ok = false;
    const double value = clean.toDouble(&ok);
    return ok ? Measure(value) : Measure();
}

Fact yesNoOf(const QComboBox *box)
{
    switch (box->currentIndex()) {
    case 1: return true;
    case 2: return false;
    default: return Fact();
    }
}

// A label as read aloud: without the "&" that marks its access key.
QString withoutAccessKey(QString label)
{
    return label.remove(u'&');
}

// Names the editor after its label, for assistive technology.
void describe(QWidget *editor, const QString &label)
{
    editor->setAccessibleName(withoutAccessKey(label));
}

// The wheel over a choice that does not have the keyboard focus scrolls the form rather than
// change the fact: it goes to the scroll area's bar.
class WheelToScroll : public QObject
{
public:
    WheelToScroll(QScrollArea *area)
        : QObject(area)
        , m_area(area)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Wheel)
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || widget->hasFocus())
            return false;
        QCoreApplication::sendEvent(m_area->verticalScrollBar(), event);
        return true;
    }

private:
    QScrollArea *const m_area;
};

// A group of facts whose title's access key takes the keyboard to its first fact, wherever the
// focus last was inside it, so that the key always lands on the same field.
class FactGroup : public QGroupBox
{
public:
    FactGroup(const QString &title, QWidget *parent)
        : QGroupBox(title, parent)
    {
    }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::Shortcut) {
            for (QWidget *next = nextInFocusChain(); next != this && isAncestorOf(next); next = next->nextInFocusChain()) {
                if ((next->focusPolicy() & Qt::TabFocus) && next->isEnabled() && next->isVisibleTo(this)) {
                    next->setFocus(Qt::ShortcutFocusReason);
                    return true;
                }
            }
        }
        return QGroupBox::event(event);
    }
};

} // namespace

BilanWindow::BilanWindow(AssessmentModel *model, QWidget *parent)
    : QDialog(parent)
    , m_model(model)
    , m_results(new QTextBrowser(this))
    , m_figure(new ScoreFigureWidget(this))
    , m_doseVerdict(new QLabel(this))
    , m_identity(new QLabel(this))
    , m_age(new QLabel(this))
    , m_computedGfr(new QLabel(this))
    , m_report(new AssessmentReportForm(this))
{
    setObjectName(QStringLiteral("BilanForm"));
    setWindowTitle(QStringLiteral("Bilan du patient"));
    setAccessibleName(QStringLiteral("Bilan du patient"));
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    m_identity->setObjectName(QStringLiteral("BilanIdentity"));
    m_identity->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_identity);

    auto *columns = new QHBoxLayout;
    layout->addLayout(columns, 1);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("BilanFacts"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *area = new QWidget(scroll);
    buildForm(area);
    scroll->setWidget(area);
    auto *wheel = new WheelToScroll(scroll);
    for (QComboBox *box : std::as_const(m_choices)) {
        // Tab and a click give the focus; the wheel does not.
        box->setFocusPolicy(Qt::StrongFocus);
        box->installEventFilter(wheel);
    }
    // Tab scrolls the area to the field it reaches; an access key does not by itself.
    connect(qApp, &QApplication::focusChanged, scroll, [scroll, area](QWidget *, QWidget *now) {
        if (now && area->isAncestorOf(now))
            scroll->ensureWidgetVisible(now);
    });
    scroll->setMinimumWidth(area->sizeHint().width() + 24);
    columns->addWidget(scroll, 0);

    m_results->setObjectName(QStringLiteral("BilanResults"));
    m_results->setAccessibleName(QStringLiteral("Scores et facteurs modifiables"));
    m_results->setOpenLinks(false);
    m_results->setMinimumWidth(380);
    // The scores at a glance above their detail in words.
    m_figure->setObjectName(QStringLiteral("BilanFigure"));
    m_figure->setAccessibleName(QStringLiteral("Figure des scores"));
    auto *resultsColumn = new QVBoxLayout;
    resultsColumn->setSpacing(0);
    resultsColumn->addWidget(m_figure);
    // Under a direct anticoagulant, the dose check's verdict and what decided it, beside the figure.
    m_doseVerdict->setObjectName(QStringLiteral("BilanDoseVerdict"));
    m_doseVerdict->setWordWrap(true);
    m_doseVerdict->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_doseVerdict->setContentsMargins(6, 2, 6, 4);
    m_doseVerdict->setAutoFillBackground(true);
    QPalette white = m_doseVerdict->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_doseVerdict->setPalette(white);
    m_doseVerdict->hide();
    resultsColumn->addWidget(m_doseVerdict);
    resultsColumn->addWidget(m_results, 1);
    columns->addLayout(resultsColumn, 1);

    auto *buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    struct Command
    {
        const char *name;
        const char *text;
        QKeySequence keys;
        void (BilanWindow::*handler)();
    };
    const Command commands[] = {
        {"BilanPrint", "&Imprimer", QKeySequence(Qt::CTRL | Qt::Key_P), &BilanWindow::print},
        {"BilanPrintDialog", "Imprimer a&vec choix…", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P),
         &BilanWindow::printWithDialog},
        {"BilanSavePdf", "Enregistrer en &PDF…", QKeySequence(Qt::CTRL | Qt::Key_S), &BilanWindow::saveAsPdf},
        {"BilanCopy", "&Copier le bilan", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), &BilanWindow::copyNote},
    };
    for (const Command &command : commands) {
        auto *button = new QPushButton(QString::fromUtf8(command.text), this);
        button->setObjectName(QString::fromLatin1(command.name));
        // Enter in a field never presses a button by itself.
        button->setAutoDefault(false);
        button->setToolTip(command.keys.toString(QKeySequence::NativeText));
        connect(button, &QPushButton::clicked, this, command.handler);
        auto *shortcut = new QShortcut(command.keys, this);
        connect(shortcut, &QShortcut::activated, this, command.handler);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    auto *close = new QPushButton(QStringLiteral("&Fermer"), this);
    close->setObjectName(QStringLiteral("BilanClose"));
    close->setAutoDefault(false);
    close->setToolTip(QStringLiteral("Echap"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(close);

    const QSize wanted(1040, 800);
    QSize size = wanted;
    if (QScreen *screen = (parent ? parent : this)->screen())
        size = size.boundedTo(screen->availableGeometry().size() - QSize(40, 60));
    resize(size);

    connect(m_model, &AssessmentModel::factsChanged, this, &BilanWindow::followModel);
    connect(m_model, &AssessmentModel::identityChanged, this, [this] {
        if (isVisible())
            refresh();
    });
}

BilanWindow::~BilanWindow() = default;

void BilanWindow::buildForm(QWidget *area)
{
    // One column, in the order a record is read; the area scrolls to the field that has the focus.
    auto *column = new QVBoxLayout(area);

    auto group = [area, column](const QString &title) {
        auto *box = new FactGroup(title, area);
        auto *form = new QFormLayout(box);
        form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
        column->addWidget(box);
        return form;
    };
    auto choice = [this, area](QFormLayout *form, const QString &name, const QString &label, const QStringList &items) {
        auto *box = new QComboBox(area);
        box->setObjectName(name);
        box->addItems(items);
        describe(box, label);
        auto *caption = new QLabel(label, area);
        caption->setBuddy(box);
        form->addRow(caption, box);
        m_choices.insert(name, box);
        connect(box, &QComboBox::currentIndexChanged, this, &BilanWindow::factsChanged);
        return box;
    };
    auto measure = [this, area](QFormLayout *form, const MeasureFact &fact) {
        auto *edit = new QLineEdit(area);
        edit->setObjectName(QString::fromLatin1(fact.name));
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}([.,]\\d{0,2})?")), edit));
        edit->setPlaceholderText(kUnknown);
        edit->setMaximumWidth(140);
        const QString label = QString::fromUtf8(fact.label);
        describe(edit, label);
        auto *caption = new QLabel(label, area);
        caption->setBuddy(edit);
        form->addRow(caption, edit);
        m_measures.insert(edit->objectName(), edit);
        connect(edit, &QLineEdit::textChanged, this, &BilanWindow::factsChanged);
    };
    auto yesNo = [&choice](QFormLayout *form, std::span<const YesNoFact> facts) {
        for (const YesNoFact &fact : facts)
            choice(form, QString::fromLatin1(fact.name), QString::fromUtf8(fact.label), kYesNoChoices);
    };

    // Alt and the underlined letter of a group's title go to its first fact; those of a field's label
    // to the field.
    QFormLayout *patient = group(QStringLiteral("Patient"));
    choice(patient, QStringLiteral("factSex"), QStringLiteral("Se&xe"), kSexChoices);
    m_age->setObjectName(QStringLiteral("factAge"));
    m_age->setWordWrap(true);
    patient->addRow(new QLabel(QStringLiteral("Âge"), area), m_age);

    QFormLayout *treatments = group(QStringLiteral("&Traitements"));
    choice(treatments, QStringLiteral("factAnticoagulant"), QStringLiteral("Anticoagulant oral"), kAnticoagulantChoices);
    yesNo(treatments, kDrugFacts);

    QFormLayout *measures = group(QStringLiteral("&Mesures"));
    for (const MeasureFact &fact : kMeasures)
        measure(measures, fact);
    yesNo(measures, kInrFacts);
    for (const MeasureFact &fact : kKidneyMeasures)
        measure(measures, fact);
    m_computedGfr->setObjectName(QStringLiteral("factComputedGfr"));
    m_computedGfr->setWordWrap(true);
    measures->addRow(m_computedGfr);
    choice(measures, QStringLiteral("factKidneyReplacement"), QStringLiteral("Dialyse ou greffe rénale"), kKidneyChoices);

    QFormLayout *bleeding = group(QStringLiteral("&Hémorragies"));
    yesNo(bleeding, kBleedingFacts);

    QFormLayout *history = group(QStringLiteral("&Antécédents et habitudes"));
    yesNo(history, kHistoryFacts);
    choice(history, QStringLiteral("factStroke"), QStringLiteral("Accident vasculaire cérébral"), kStrokeChoices);
    choice(history, QStringLiteral("factSmoking"), QStringLiteral("Tabac"), kSmokingChoices);

    QFormLayout *liver = group(QStringLiteral("F&oie"));
    choice(liver, QStringLiteral("factLiver"), QStringLiteral("Hépatopathie"), kLiverChoices);
    for (const MeasureFact &fact : kLiverMeasures)
        measure(liver, fact);

    auto *rest = new QPushButton(QStringLiteral("Tous les autres faits à « &non »"), area);
    rest->setObjectName(QStringLiteral("BilanRestNo"));
    rest->setAutoDefault(false);
    rest->setToolTip(QStringLiteral("Répond « non » aux antécédents et traitements encore non renseignés ; "
                                    "les mesures, le sexe et l'anticoagulant restent à saisir."));
    connect(rest, &QPushButton::clicked, this, &BilanWindow::answerRestNo);
    column->addWidget(rest);
    column->addStretch(1);
}

QWidget *BilanWindow::editor(const QString &objectName) const
{
    if (QComboBox *box = m_choices.value(objectName))
        return box;
    return m_measures.value(objectName);
}

PatientFacts BilanWindow::facts() const
{
    PatientFacts f;
    f.age = m_model->facts().age;
    auto index = [this](const char *name) { return m_choices.value(QString::fromLatin1(name))->currentIndex(); };
    f.sex = Sex(index("factSex"));
    f.anticoagulant = Anticoagulant(index("factAnticoagulant"));
    f.smoking = Smoking(index("factSmoking"));
    f.stroke = StrokeHistory(index("factStroke"));
    f.liver = LiverDisease(index("factLiver"));
    f.kidneyReplacement = KidneyReplacement(index("factKidneyReplacement"));
    for (std::span<const MeasureFact> table : {std::span<const MeasureFact>(kMeasures),
                                               std::span<const MeasureFact>(kKidneyMeasures),
                                               std::span<const MeasureFact>(kLiverMeasures)}) {
        for (const MeasureFact &fact : table)
            f.*fact.member = parseMeasure(m_measures.value(QString::fromLatin1(fact.name))->text());
    }
    for (std::span<const YesNoFact> table :
         {std::span<const YesNoFact>(kInrFacts), std::span<const YesNoFact>(kBleedingFacts),
          std::span<const YesNoFact>(kHistoryFacts), std::span<const YesNoFact>(kDrugFacts)}) {
        for (const YesNoFact &fact : table)
            f.*fact.member = yesNoOf(m_choices.value(QString::fromLatin1(fact.name)));
    }
    return f;
}

void BilanWindow::answerRestNo()
{
    // What the engine lets it write: never the sex or the anticoagulant, nothing that contradicts a fact
    // given or implied, no liver verdict without normal tests.
    const PatientFacts rest = Facts::restAnsweredNo(facts());
    auto answer = [this](const char *name, int index) {
        QComboBox *box = m_choices.value(QString::fromLatin1(name));
        if (box->currentIndex() == 0)
            box->setCurrentIndex(index);
    };
    m_updating = true;
    answer("factSmoking", int(rest.smoking));
    answer("factStroke", int(rest.stroke));
    answer("factLiver", int(rest.liver));
    answer("factKidneyReplacement", int(rest.kidneyReplacement));
    for (std::span<const YesNoFact> table :
         {std::span<const YesNoFact>(kInrFacts), std::span<const YesNoFact>(kBleedingFacts),
          std::span<const YesNoFact>(kHistoryFacts), std::span<const YesNoFact>(kDrugFacts)}) {
        for (const YesNoFact &fact : table) {
            if (const Fact value = rest.*fact.member)
                answer(fact.name, *value ? 1 : 2);
        }
    }
    m_updating = false;
    factsChanged();
}

bool BilanWindow::holdsFact() const
{
    for (const QComboBox *box : std::as_const(m_choices)) {
        if (box->currentIndex() != 0)
            return true;
    }
    for (const QLineEdit *edit : std::as_const(m_measures)) {
        if (parseMeasure(edit->text()))
            return true;
    }
    return false;
}

void BilanWindow::clearFacts()
{
    m_updating = true;
    for (QComboBox *box : std::as_const(m_choices))
        box->setCurrentIndex(0);
    for (QLineEdit *edit : std::as_const(m_measures))
        edit->clear();
    m_updating = false;
    if (m_model->holdsFacts())
        m_model->clearFacts();
    else
        refresh();
}

void BilanWindow::followModel()
{
    if (m_updating)
        return;
    if (!m_model->holdsFacts() && holdsFact())
        clearFacts();
    refresh();
}

void BilanWindow::factsChanged()
{
    if (m_updating)
        return;
    // The assessment answers the sheets, the chart and this window from the facts as they now stand.
    m_updating = true;
    m_model->setFacts(facts(), holdsFact());
    m_updating = false;
    refresh();
}

AssessmentReport BilanWindow::assessment() const
{
    return assessmentReport(*m_model);
}

void BilanWindow::refresh()
{
    const PatientFacts f = facts();
    const AssessmentReport report = assessment();
    m_identity->setText(report.identity);
    if (f.age)
        m_age->setText(f.age->exact() ? QStringLiteral("%1\u00a0ans, d'après la date de naissance de la fiche").arg(f.age->minimum)
                                      : QStringLiteral("%1 ou %2\u00a0ans, d'après la date de naissance de la fiche")
                                            .arg(f.age->minimum)
                                            .arg(f.age->maximum));
    else
        m_age->setText(QStringLiteral("non renseigné\u00a0: saisir la date de naissance sur la fiche"));
    bool computed = false;
    const Measure kidney = Facts::egfr(f, &computed);
    m_computedGfr->setText(computed ? QStringLiteral("Calculé par le programme (CKD-EPI\u00a02021)\u00a0: %1\u00a0ml/min/1,73\u00a0m²")
                                          .arg(riskText(*kidney))
                                    : QString());
    m_computedGfr->setVisible(computed);
    m_figure->setRows(assessmentFigureRows(report));
    const QStringList dose = doseCheckLines(report);
    m_doseVerdict->setVisible(!dose.isEmpty());
    m_doseVerdict->setText(dose.isEmpty() ? QString() : QStringLiteral("<b>%1</b>").arg(dose.first().toHtmlEscaped()));
    m_results->setHtml(assessmentDetailHtml(report));
}

void BilanWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The first fact takes the keys when the window first opens; later it opens where it was left.
    if (!m_shownOnce) {
        m_shownOnce = true;
        editor(QStringLiteral("factSex"))->setFocus(Qt::OtherFocusReason);
    }
    refresh();
}

QString BilanWindow::documentName() const
{
    QString name = reportFileName(QString::fromUtf8(kAssessmentTitle), m_model->identity());
    name.chop(4); // ".pdf"
    return name;
}

AssessmentReportForm *BilanWindow::filledReport()
{
    m_report->fill(assessment(), documentName());
    return m_report;
}

void BilanWindow::print()
{
    if (!MessageBox::confirm(this, QStringLiteral("Imprimer le bilan hémorragique\u00a0?")))
        return;
    ExportCommands::tellPrintOutcome(filledReport()->print(), this, ExportCommands::kBilanWords);
}

void BilanWindow::printWithDialog()
{
    ExportCommands::printThroughDialog([this] { return filledReport(); }, this, ExportCommands::kBilanWords);
}

void BilanWindow::saveAsPdf()
{
    ExportCommands::saveAsPdf(documentName() + QStringLiteral(".pdf"), [this] { return filledReport(); }, this,
                              ExportCommands::kBilanWords);
}

void BilanWindow::copyNote()
{
    ExportCommands::copyText(assessmentNote(assessment(), kApplicationTitle.trimmed()), ExportCommands::kBilanWords);
}

} // namespace Quilbran
