#include "ui/main/bilanwindow.h"

#include "base/authors.h"
#include "widgets/messagebox.h"
#include "widgets/scorefigurewidget.h"
#include "report/assessmentfigure.h"
#include "report/assessmentreport.h"
#include "scores/doacdose.h"
#include "scores/factagreement.h"
#include "scores/summary.h"
#include "ui/main/choicebox.h"
#include "ui/main/exportcommands.h"
#include "ui/main/labimport.h"
#include "ui/main/measurementfield.h"
#include "ui/main/yesnobox.h"

#include <QApplication>
#include <QImage>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

#include <algorithm>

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

// A measurement, its label (the unit is chosen beside it), what it measures and where it lives.
struct MeasureFact
{
    const char *name;
    const char *label;
    Quantity quantity;
    Measure PatientFacts::*member;
};

// In the order a laboratory sheet is read; the weight and the two kidney measures, each computed when
// it is not typed, after. Every measurement has an access key of its own (the letter after "&"), so
// that none needs a chain of Tab to reach; the letters are unique in the window (the groups and
// buttons have theirs).
const MeasureFact kMeasures[] = {
    {"factCreatinine", "C&réatininémie", Quantity::Creatinine, &PatientFacts::creatinine},
    {"factHaemoglobin", "Hémo&globine", Quantity::Haemoglobin, &PatientFacts::haemoglobin},
    {"factHaematocrit", "Hématocrit&e", Quantity::Haematocrit, &PatientFacts::haematocrit},
    {"factPlatelets", "Pla&quettes", Quantity::Platelets, &PatientFacts::platelets},
    {"factSystolicPressure", "Dernière pression s&ystolique", Quantity::SystolicPressure, &PatientFacts::systolicPressure},
    {"factTimeInRange", "Temps en &zone thérapeutique (AVK)", Quantity::TimeInRange, &PatientFacts::timeInRange},
};
const YesNoFact kInrFacts[] = {
    {"factUnstableInr", "INR instables ou trop élevés sous AVK", &PatientFacts::unstableInr},
};
const MeasureFact kKidneyMeasures[] = {
    {"factWeight", "Poids &mesuré", Quantity::Weight, &PatientFacts::weight},
    {"factKidneyFunction", "&DFG estimé, CKD-EPI", Quantity::Egfr, &PatientFacts::egfr},
    {"factClearance", "Clairance Coc&kcroft-Gault", Quantity::CreatinineClearance,
     &PatientFacts::creatinineClearance},
};
// Transaminases: the higher of ASAT and ALAT, read as ASAT's (their units and ranges are the same).
const MeasureFact kLiverMeasures[] = {
    {"factBilirubin", "&Bilirubine", Quantity::Bilirubin, &PatientFacts::bilirubin},
    {"factTransaminases", "A&SAT ou ALAT, la plus haute", Quantity::Asat, &PatientFacts::transaminases},
    {"factAlkalinePhosphatase", "Phosphatases a&lcalines", Quantity::AlkalinePhosphatase, &PatientFacts::alkalinePhosphatase},
    {"factAlbumin", "Alb&uminémie", Quantity::Albumin, &PatientFacts::albumin},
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
// The commonest first; the alcohol excess beside the use disorder.
const YesNoFact kHistoryFacts[] = {
    {"factKnownHypertension", "Hypertension artérielle connue ou traitée", &PatientFacts::knownHypertension},
    {"factDiabetes", "Diabète", &PatientFacts::diabetes},
    {"factHypercholesterolaemia", "Hypercholestérolémie", &PatientFacts::hypercholesterolaemia},
    {"factRecentInfarction", "Infarctus du myocarde récent", &PatientFacts::recentMyocardialInfarction},
    {"factCoronaryOrAortic", "Infarctus ancien, coronaropathie ou plaque aortique", &PatientFacts::coronaryOrAorticDisease},
    {"factHeartFailure", "Insuffisance cardiaque", &PatientFacts::heartFailure},
    {"factPeripheralArteryDisease", "Artériopathie des membres inférieurs", &PatientFacts::peripheralArteryDisease},
    {"factMetastaticCancer", "Cancer métastatique récent", &PatientFacts::metastaticCancer},
    {"factFallRisk", "Risque de chute excessif", &PatientFacts::fallRisk},
    {"factCyp2c9", "Variant CYP2C9*2 ou *3 connu", &PatientFacts::cyp2c9Variant},
    {"factAlcoholAbuse", "Abus d'alcool", &PatientFacts::alcoholAbuse},
    {"factAlcoholExcess", "≥ 8 verres standard par semaine", &PatientFacts::alcoholExcess},
    {"factDrugAbuse", "Abus de drogues (toxicomanie)", &PatientFacts::drugAbuse},
};
// After the stroke.
const YesNoFact kStrokeFacts[] = {
    {"factTransientAttack", "AIT ou embolie artérielle", &PatientFacts::transientAttackOrEmbolism},
};
const YesNoFact kDrugFacts[] = {
    {"factAspirin", "Aspirine", &PatientFacts::aspirin},
    {"factOtherAntiplatelet", "Autre antiagrégant (clopidogrel…)", &PatientFacts::otherAntiplatelet},
    {"factNsaid", "Anti-inflammatoire non stéroïdien", &PatientFacts::nsaid},
    {"factSerotoninReuptake", "Antidépresseur ISRS ou IRSNA", &PatientFacts::serotoninReuptakeInhibitor},
    {"factInteractingDrug", "Autre médicament interagissant", &PatientFacts::interactingDrug},
};
// Asked when the anticoagulant is direct: its dose check weighs them.
const YesNoFact kDirectFacts[] = {
    {"factDigestiveDisease", "Gastrite, œsophagite ou reflux gastro-œsophagien", &PatientFacts::digestiveDisease},
    {"factHighBleedingRisk", "Risque hémorragique élevé, jugé par le médecin", &PatientFacts::highBleedingRisk},
};

// Every yes/no fact and every measurement.
const std::span<const YesNoFact> kYesNoTables[] = {kDrugFacts, kInrFacts, kBleedingFacts, kHistoryFacts, kStrokeFacts,
                                                   kDirectFacts};
const std::span<const MeasureFact> kMeasureTables[] = {kMeasures, kKidneyMeasures, kLiverMeasures};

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
// "f", "m", "v", "a".
const QStringList kIndicationChoices{kUnknown, QStringLiteral("FA (fibrillation atriale)"),
                                     QStringLiteral("MTEV (thrombose veineuse, embolie pulmonaire)"),
                                     QStringLiteral("Valve (prothèse mécanique, rétrécissement mitral)"),
                                     QStringLiteral("Autre")};
// "a", "r", "e", "d".
const QStringList kDoacChoices{kUnknown, QStringLiteral("Apixaban"), QStringLiteral("Rivaroxaban"),
                               QStringLiteral("Edoxaban"), QStringLiteral("Dabigatran")};
const QStringList kIntakeChoices{kUnknown, QStringLiteral("1 par jour"), QStringLiteral("2 par jour")};

// The facts as a contradiction names them, and the editor that holds each.
struct NamedFact
{
    const char *named;
    const char *editor;
};
const NamedFact kNamedFacts[] = {
    {"AVC", "factStroke"},
    {"hémorragie avant ce séjour", "factPreviousBleeding"},
    {"hémorragie pendant ce séjour", "factBleedingThisStay"},
    {"hémorragie intracrânienne", "factIntracranialBleeding"},
    {"hémorragie grave", "factMajorBleeding"},
    {"hémorragie digestive", "factGastrointestinalBleeding"},
    {"TTR", "factTimeInRange"},
    {"stabilité de l'INR", "factUnstableInr"},
    {"abus d'alcool", "factAlcoholAbuse"},
    {"alcool ≥\u00a08\u00a0verres standard par semaine", "factAlcoholExcess"},
};

// The dose of one intake a physician may type, in mg: from half the smallest tablet to far above any.
constexpr double kLowestDose = 0.5;
constexpr double kHighestDose = 1000;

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

// The facts' area as tall as its wrapped lines need at its width: a scroll area sizes the widget it
// holds from its size hint, which counts each wrapped label (a message under a field, a question) on
// one line; the rows would then overlap.
class FitHeight : public QObject
{
public:
    FitHeight(QWidget *area)
        : QObject(area)
        , m_area(area)
    {
        area->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_area && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize)) {
            QLayout *layout = m_area->layout();
            if (layout && layout->hasHeightForWidth()) {
                const int height = layout->totalHeightForWidth(m_area->width());
                if (height != m_area->minimumHeight())
                    m_area->setMinimumHeight(height);
            }
        }
        return false;
    }

private:
    QWidget *const m_area;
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
    , m_computedClearance(new QLabel(this))
    , m_status(new QLabel(this))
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

    // The scores at a glance across the window, above the facts and the detail in words: its rows'
    // texts need more than the results' column.
    m_figure->setObjectName(QStringLiteral("BilanFigure"));
    m_figure->setAccessibleName(QStringLiteral("Figure des scores"));
    layout->addWidget(m_figure);

    auto *columns = new QHBoxLayout;
    layout->addLayout(columns, 1);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("BilanFacts"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *area = new QWidget(scroll);
    buildForm(area);
    // A list as wide as the column gives, not as its longest choice (its popup shows them whole).
    for (QComboBox *box : area->findChildren<QComboBox *>()) {
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(box->count() > 3 ? 12 : 9);
    }
    new FitHeight(area);
    scroll->setWidget(area);
    auto *wheel = new WheelToScroll(scroll);
    for (QComboBox *box : area->findChildren<QComboBox *>()) {
        // Tab and a click give the focus; the wheel does not, and never answers. A unit is changed
        // from its field (the arrows) or by a click.
        if (box->focusPolicy() != Qt::ClickFocus)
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
    auto *resultsColumn = new QVBoxLayout;
    resultsColumn->setSpacing(0);
    // Under a direct anticoagulant, the dose check's verdict and what decided it, above the detail.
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

    // What the last command did, where the eye and a screen reader find it.
    m_status->setObjectName(QStringLiteral("BilanStatus"));
    m_status->setAccessibleName(QStringLiteral("Message"));
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_status);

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

    // Tall enough that the figure across the top leaves the form most of a 1280×1024 screen.
    const QSize wanted(1120, 940);
    QSize size = wanted;
    if (QScreen *screen = (parent ? parent : this)->screen())
        size = size.boundedTo(screen->availableGeometry().size() - QSize(40, 60));
    resize(size);

    // Lab results: Ctrl+V anywhere in the window (a single line pasted into a field stays the field's),
    // a drop on it, and the two commands at the top of the form.
    m_labImport = new LabImport(
        this,
        [this] {
            const Identity &identity = m_model->identity();
            return LabPatient{identity.surname, identity.firstName, Age::parseBirthDate(identity.birthDate)};
        },
        [this] { return m_model->examinationDate(); }, this);
    m_labImport->watch();
    connect(m_labImport, &LabImport::valuesTaken, this, &BilanWindow::takeLabValues);

    connect(m_model, &AssessmentModel::factsChanged, this, &BilanWindow::followModel);
    connect(m_model, &AssessmentModel::identityChanged, this, [this] {
        if (isVisible())
            refresh();
    });
}

BilanWindow::~BilanWindow() = default;

void BilanWindow::prepare()
{
    ensurePolished(); // the window and every field
    refresh();
    layout()->activate();
    // Drawn once off screen, its native window made: the results laid out at their width, the glyphs
    // of every text shaped; the first show then only maps and paints it.
    // In bands, so that no whole frame is held in memory.
    constexpr int kBand = 48;
    QImage band(width(), kBand, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height(); y += kBand)
        render(&band, QPoint(), QRegion(0, y, width(), kBand));
    winId();
}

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
    auto addChoice = [this](QFormLayout *form, QComboBox *box, const QString &name, const QString &label) {
        return addFact(form, box, name, label);
    };
    auto choice = [area, &addChoice](QFormLayout *form, const QString &name, const QString &label, const QStringList &items) {
        auto *box = new ChoiceBox(area);
        box->addItems(items);
        return addChoice(form, box, name, label);
    };
    auto measure = [this, area](QFormLayout *form, const MeasureFact &fact) {
        auto *field = new MeasurementField(fact.quantity, QString::fromLatin1(fact.name), area);
        const QString label = QString::fromUtf8(fact.label);
        field->setLabel(withoutAccessKey(label));
        auto *caption = new QLabel(label, area);
        caption->setBuddy(field->edit());
        form->addRow(caption, field);
        m_measures.insert(field->edit()->objectName(), field);
        connect(field, &MeasurementField::changed, this, &BilanWindow::factsChanged);
        connect(field, &MeasurementField::editedByHand, this, [this, field] {
            // Typed over: no longer the lab's value.
            m_labOrigins.erase(field->quantity());
        });
        return field;
    };
    auto yesNo = [&addChoice, area](QFormLayout *form, std::span<const YesNoFact> facts) {
        for (const YesNoFact &fact : facts)
            addChoice(form, new YesNoBox(area), QString::fromLatin1(fact.name), QString::fromUtf8(fact.label));
    };

    // Lab results read in, never retyped.
    auto *lab = new QHBoxLayout;
    auto *paste = new QPushButton(QStringLiteral("Coller des résultats"), area);
    paste->setObjectName(QStringLiteral("BilanPasteResults"));
    paste->setAutoDefault(false);
    paste->setToolTip(QStringLiteral("Ctrl+V, où que soit le focus (sauf une seule ligne collée dans un champ)"));
    connect(paste, &QPushButton::clicked, this, [this] { m_labImport->pasteFromClipboard(); });
    lab->addWidget(paste);
    auto *open = new QPushButton(QStringLiteral("Ouvrir des résultats…"), area);
    open->setObjectName(QStringLiteral("BilanOpenResults"));
    open->setAutoDefault(false);
    open->setToolTip(QStringLiteral("Ctrl+O\u00a0; un fichier HPRIM ou texte, ou déposé sur la fenêtre"));
    connect(open, &QPushButton::clicked, this, [this] { m_labImport->openFile(); });
    auto *openKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_O), this);
    connect(openKey, &QShortcut::activated, this, [this] { m_labImport->openFile(); });
    lab->addWidget(open);
    lab->addStretch(1);
    column->addLayout(lab);

    // Facts that cannot all be true: asked here, each deciding nothing until answered.
    m_contradictions = new QGroupBox(QStringLiteral("À vérifier"), area);
    m_contradictions->setObjectName(QStringLiteral("BilanContradictions"));
    m_contradictions->setStyleSheet(QStringLiteral("QGroupBox { color: #a00000; }"));
    new QVBoxLayout(m_contradictions);
    m_contradictions->setVisible(false);
    column->addWidget(m_contradictions);

    // Alt and the underlined letter of a group's title go to its first fact; those of a field's label
    // to the field.
    QFormLayout *patient = group(QStringLiteral("Patient"));
    choice(patient, QStringLiteral("factSex"), QStringLiteral("Se&xe"), kSexChoices);
    m_age->setObjectName(QStringLiteral("factAge"));
    m_age->setWordWrap(true);
    patient->addRow(new QLabel(QStringLiteral("Âge"), area), m_age);

    QFormLayout *treatments = group(QStringLiteral("&Traitements"));
    choice(treatments, QStringLiteral("factAnticoagulant"), QStringLiteral("Anticoagulant oral"), kAnticoagulantChoices);
    choice(treatments, QStringLiteral("factIndication"), QStringLiteral("Indication"), kIndicationChoices);
    yesNo(treatments, kDrugFacts);
    buildDirectAnticoagulant(area, treatments);

    QFormLayout *measures = group(QStringLiteral("Mesures"));
    for (const MeasureFact &fact : kMeasures)
        measure(measures, fact);
    yesNo(measures, kInrFacts);
    for (const MeasureFact &fact : kKidneyMeasures) {
        measure(measures, fact);
        QLabel *computed = fact.quantity == Quantity::Egfr ? m_computedGfr
                           : fact.quantity == Quantity::CreatinineClearance ? m_computedClearance
                                                                             : nullptr;
        if (computed) {
            computed->setObjectName(fact.quantity == Quantity::Egfr ? QStringLiteral("factComputedGfr")
                                                                    : QStringLiteral("factComputedClearance"));
            computed->setWordWrap(true);
            computed->setVisible(false);
            measures->addRow(computed);
        }
    }
    choice(measures, QStringLiteral("factKidneyReplacement"), QStringLiteral("Dialyse ou greffe rénale"), kKidneyChoices);

    QFormLayout *bleeding = group(QStringLiteral("&Hémorragies"));
    yesNo(bleeding, kBleedingFacts);

    QFormLayout *history = group(QStringLiteral("&Antécédents et habitudes"));
    yesNo(history, kHistoryFacts);
    choice(history, QStringLiteral("factStroke"), QStringLiteral("Accident vasculaire cérébral"), kStrokeChoices);
    yesNo(history, kStrokeFacts);
    choice(history, QStringLiteral("factSmoking"), QStringLiteral("Tabac"), kSmokingChoices);

    QFormLayout *liver = group(QStringLiteral("F&oie"));
    choice(liver, QStringLiteral("factLiver"), QStringLiteral("Hépatopathie"), kLiverChoices);
    for (const MeasureFact &fact : kLiverMeasures)
        measure(liver, fact);

    auto *rest = new QPushButton(QStringLiteral("Tous les autres faits à « &non »"), area);
    rest->setObjectName(QStringLiteral("BilanRestNo"));
    rest->setAutoDefault(false);
    rest->setToolTip(QStringLiteral("Alt+N, où que soit le focus. Répond « non » aux antécédents et traitements encore "
                                    "non renseignés, sauf ce que les faits saisis impliquent ; les mesures, le sexe et "
                                    "l'anticoagulant restent à saisir."));
    connect(rest, &QPushButton::clicked, this, &BilanWindow::answerRestNo);
    column->addWidget(rest);
    column->addStretch(1);
}

QComboBox *BilanWindow::addFact(QFormLayout *form, QComboBox *box, const QString &name, const QString &label)
{
    box->setObjectName(name);
    describe(box, label);
    auto *caption = new QLabel(label, box->parentWidget());
    caption->setBuddy(box);
    form->addRow(caption, box);
    m_choices.insert(name, box);
    connect(box, &QComboBox::currentIndexChanged, this, &BilanWindow::factsChanged);
    return box;
}

void BilanWindow::buildDirectAnticoagulant(QWidget *area, QFormLayout *form)
{
    // Shown when the anticoagulant is direct: which one, its dose, and what its summary weighs.
    m_direct = new QGroupBox(QStringLiteral("Anticoagulant oral direct"), area);
    m_direct->setObjectName(QStringLiteral("BilanDirectAnticoagulant"));
    auto *inner = new QFormLayout(m_direct);
    inner->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    auto addChoice = [this, inner](QComboBox *box, const QString &name, const QString &label) {
        addFact(inner, box, name, label);
    };
    auto *molecule = new ChoiceBox(area);
    molecule->addItems(kDoacChoices);
    addChoice(molecule, QStringLiteral("factDoac"), QStringLiteral("Molécule"));

    auto *doseRow = new QWidget(area);
    auto *doseLayout = new QGridLayout(doseRow);
    doseLayout->setContentsMargins(0, 0, 0, 0);
    m_dose = new QLineEdit(doseRow);
    m_dose->setObjectName(QStringLiteral("factDoseMg"));
    m_dose->setPlaceholderText(kUnknown);
    m_dose->setMaximumWidth(120);
    describe(m_dose, QStringLiteral("Dose par prise, en mg"));
    doseLayout->addWidget(m_dose, 0, 0);
    doseLayout->addWidget(new QLabel(QStringLiteral("mg"), doseRow), 0, 1);
    doseLayout->setColumnStretch(2, 1);
    m_doseMessage = new QLabel(doseRow);
    m_doseMessage->setObjectName(QStringLiteral("factDoseMgMessage"));
    m_doseMessage->setWordWrap(true);
    m_doseMessage->setStyleSheet(QStringLiteral("color: #a00000"));
    m_doseMessage->setVisible(false);
    doseLayout->addWidget(m_doseMessage, 1, 0, 1, 3);
    auto *doseCaption = new QLabel(QStringLiteral("Dose par prise"), area);
    doseCaption->setBuddy(m_dose);
    inner->addRow(doseCaption, doseRow);
    connect(m_dose, &QLineEdit::textChanged, this, &BilanWindow::factsChanged);

    auto *intakes = new ChoiceBox(area);
    intakes->addItems(kIntakeChoices);
    addChoice(intakes, QStringLiteral("factIntakes"), QStringLiteral("Prises par jour"));

    // The drugs the summaries name: "aucun" is an answer, nothing ticked is none.
    auto *drugs = new QWidget(area);
    drugs->setObjectName(QStringLiteral("factNamedDrugs"));
    drugs->setAccessibleName(QStringLiteral("Médicaments interagissants nommés par les résumés des caractéristiques"));
    auto *grid = new QGridLayout(drugs);
    grid->setContentsMargins(0, 0, 0, 0);
    m_noDrug = new QCheckBox(QStringLiteral("Aucun de ces médicaments"), drugs);
    m_noDrug->setObjectName(QStringLiteral("factNoNamedDrug"));
    grid->addWidget(m_noDrug, 0, 0, 1, 2);
    int at = 2;
    for (const InteractingDrug drug : interactingDrugs()) {
        auto *box = new QCheckBox(drugName(drug), drugs);
        box->setObjectName(QStringLiteral("factNamedDrug%1").arg(int(drug)));
        grid->addWidget(box, at / 2, at % 2);
        ++at;
        m_drugs.emplace_back(drug, box);
        connect(box, &QCheckBox::toggled, this, [this](bool checked) {
            if (checked && m_noDrug->isChecked()) {
                const QSignalBlocker blocker(m_noDrug);
                m_noDrug->setChecked(false);
            }
            factsChanged();
        });
    }
    connect(m_noDrug, &QCheckBox::toggled, this, [this](bool checked) {
        if (checked) {
            for (auto &[drug, box] : m_drugs) {
                const QSignalBlocker blocker(box);
                box->setChecked(false);
            }
        }
        factsChanged();
    });
    auto *drugsCaption = new QLabel(QStringLiteral("Pris avec lui (rien de coché : non renseigné)"), area);
    drugsCaption->setWordWrap(true);
    inner->addRow(drugsCaption);
    inner->addRow(drugs);
    for (const YesNoFact &fact : kDirectFacts)
        addChoice(new YesNoBox(area), QString::fromLatin1(fact.name), QString::fromUtf8(fact.label));
    m_direct->setVisible(false);
    form->addRow(m_direct);
}

QWidget *BilanWindow::editor(const QString &objectName) const
{
    if (QComboBox *box = m_choices.value(objectName))
        return box;
    if (MeasurementField *field = m_measures.value(objectName))
        return field->edit();
    if (m_dose && objectName == m_dose->objectName())
        return m_dose;
    return nullptr;
}

MeasurementField *BilanWindow::measurementField(const QString &objectName) const
{
    return m_measures.value(objectName);
}

Measure BilanWindow::dose() const
{
    QString why;
    const std::optional<NumberText> number = readNumber(m_dose->text(), &why);
    if (!number || number->comparator != Comparator::None || number->value < kLowestDose || number->value > kHighestDose)
        return std::nullopt;
    return number->value;
}

std::optional<std::vector<InteractingDrug>> BilanWindow::namedDrugs() const
{
    std::vector<InteractingDrug> taken;
    for (const auto &[drug, box] : m_drugs) {
        if (box->isChecked())
            taken.push_back(drug);
    }
    if (taken.empty() && !m_noDrug->isChecked())
        return std::nullopt;
    return taken;
}

PatientFacts BilanWindow::facts() const
{
    PatientFacts f;
    f.age = m_model->facts().age;
    auto index = [this](const char *name) { return m_choices.value(QString::fromLatin1(name))->currentIndex(); };
    f.sex = Sex(index("factSex"));
    f.anticoagulant = Anticoagulant(index("factAnticoagulant"));
    f.indication = Indication(index("factIndication"));
    f.smoking = Smoking(index("factSmoking"));
    f.stroke = StrokeHistory(index("factStroke"));
    f.liver = LiverDisease(index("factLiver"));
    f.kidneyReplacement = KidneyReplacement(index("factKidneyReplacement"));
    for (std::span<const MeasureFact> table : kMeasureTables) {
        for (const MeasureFact &fact : table)
            f.*fact.member = m_measures.value(QString::fromLatin1(fact.name))->value();
    }
    for (std::span<const YesNoFact> table : kYesNoTables) {
        for (const YesNoFact &fact : table)
            f.*fact.member = yesNoOf(m_choices.value(QString::fromLatin1(fact.name)));
    }
    // The direct anticoagulant's part counts only while the anticoagulant is direct.
    if (f.anticoagulant == Anticoagulant::Direct) {
        f.directAnticoagulant = Doac(index("factDoac"));
        f.doseMg = dose();
        if (const int intakes = index("factIntakes"))
            f.intakesPerDay = intakes;
        f.namedInteractingDrugs = namedDrugs();
    } else {
        for (const YesNoFact &fact : kDirectFacts)
            f.*fact.member = std::nullopt;
    }
    return f;
}

MeasurementOrigins BilanWindow::origins() const
{
    MeasurementOrigins all;
    for (const MeasurementField *field : std::as_const(m_measures)) {
        if (!field->value())
            continue;
        MeasurementOrigin origin;
        const auto lab = m_labOrigins.find(field->quantity());
        if (lab != m_labOrigins.end())
            origin = lab->second;
        // A lab's value is shown in the canonical unit; the page gives it back in the unit printed.
        if (origin.unit.isEmpty())
            origin.unit = QString::fromUtf8(field->unit().symbol);
        all[field->quantity()] = origin;
    }
    return all;
}

void BilanWindow::answerRestNo()
{
    // What the engine lets it write: never the sex or the anticoagulant, nothing that contradicts a fact
    // given or implied, no liver verdict without normal tests.
    const PatientFacts rest = Facts::restAnsweredNo(facts());
    auto answer = [this](const QString &name, int index) {
        QComboBox *box = m_choices.value(name);
        if (box->currentIndex() == 0)
            box->setCurrentIndex(index);
    };
    m_updating = true;
    answer(QStringLiteral("factSmoking"), int(rest.smoking));
    answer(QStringLiteral("factStroke"), int(rest.stroke));
    answer(QStringLiteral("factLiver"), int(rest.liver));
    answer(QStringLiteral("factKidneyReplacement"), int(rest.kidneyReplacement));
    for (std::span<const YesNoFact> table : kYesNoTables) {
        for (const YesNoFact &fact : table) {
            if (const Fact value = rest.*fact.member)
                answer(QString::fromLatin1(fact.name), *value ? 1 : 2);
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
    for (const MeasurementField *field : std::as_const(m_measures)) {
        if (field->value())
            return true;
    }
    return dose() || namedDrugs();
}

void BilanWindow::clearFacts()
{
    m_updating = true;
    for (QComboBox *box : std::as_const(m_choices))
        box->setCurrentIndex(0);
    for (MeasurementField *field : std::as_const(m_measures))
        field->clear();
    m_dose->clear();
    m_noDrug->setChecked(false);
    for (auto &[drug, box] : m_drugs)
        box->setChecked(false);
    m_labOrigins.clear();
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
    // Hidden, it is refreshed when shown.
    if (isVisible())
        refresh();
}

void BilanWindow::factsChanged()
{
    if (m_updating)
        return;
    // The assessment answers the sheets, the chart and this window from the facts as they now stand.
    m_updating = true;
    m_model->setMeasurementOrigins(origins());
    m_model->setFacts(facts(), holdsFact());
    m_updating = false;
    refresh();
}

void BilanWindow::takeLabValues(const QList<TakenLabValue> &values)
{
    // Transaminases: the higher of ASAT and ALAT.
    std::optional<TakenLabValue> transaminases;
    std::vector<TakenLabValue> taken;
    QList<QWidget *> filled;
    for (const TakenLabValue &value : values) {
        if (value.quantity == Quantity::Asat || value.quantity == Quantity::Alat) {
            if (!transaminases || value.value > transaminases->value)
                transaminases = value;
        } else {
            taken.push_back(value);
        }
    }
    if (transaminases)
        taken.push_back(*transaminases);
    m_updating = true;
    for (const TakenLabValue &value : taken) {
        const Quantity quantity = value.quantity == Quantity::Alat ? Quantity::Asat : value.quantity;
        MeasurementField *field = nullptr;
        for (MeasurementField *each : std::as_const(m_measures)) {
            if (each->quantity() == quantity)
                field = each;
        }
        // The INR has no field: the facts keep none.
        if (!field)
            continue;
        field->takeValue(value.value);
        if (value.comparator != Comparator::None) {
            // A bound, as the report gives it, in the field's canonical unit: it decides nothing.
            const QString sign = value.comparator == Comparator::Below    ? QStringLiteral("< ")
                                 : value.comparator == Comparator::AtMost ? QStringLiteral("≤ ")
                                 : value.comparator == Comparator::Above  ? QStringLiteral("> ")
                                                                          : QStringLiteral("≥ ");
            field->edit()->setText(sign + field->edit()->text());
        }
        m_labOrigins[quantity] = MeasurementOrigin{value.unit, value.sampleDate, value.source};
        filled << field->edit();
    }
    m_updating = false;
    factsChanged();
    focusAfter(filled);
}

void BilanWindow::focusAfter(const QList<QWidget *> &filled)
{
    // From the first field filled, in the keyboard's order, to the next fact still empty in the form:
    // after the values of a report, the one the physician types next. Nothing empty below it: the
    // keyboard stays where it was.
    const QWidget *form = findChild<QScrollArea *>(QStringLiteral("BilanFacts"))->widget();
    QWidget *next = editor(QStringLiteral("factSex"));
    while (form->isAncestorOf(next) && !filled.contains(next))
        next = next->nextInFocusChain();
    if (!form->isAncestorOf(next))
        return;
    for (next = next->nextInFocusChain(); form->isAncestorOf(next); next = next->nextInFocusChain()) {
        if (!(next->focusPolicy() & Qt::TabFocus) || !next->isEnabled() || !next->isVisibleTo(form))
            continue;
        const auto *box = qobject_cast<const QComboBox *>(next);
        const auto *edit = qobject_cast<const QLineEdit *>(next);
        if ((box && m_choices.value(box->objectName()) == box && box->currentIndex() == 0)
            || (edit && m_measures.contains(edit->objectName()) && edit->text().isEmpty())) {
            next->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

AssessmentReport BilanWindow::assessment() const
{
    return assessmentReport(*m_model);
}

void BilanWindow::refreshForm(const PatientFacts &f)
{
    if (f.age)
        m_age->setText(f.age->exact() ? QStringLiteral("%1\u00a0ans, d'après la date de naissance de la fiche").arg(f.age->minimum)
                                      : QStringLiteral("%1 ou %2\u00a0ans, d'après la date de naissance de la fiche")
                                            .arg(f.age->minimum)
                                            .arg(f.age->maximum));
    else
        m_age->setText(QStringLiteral("non renseigné\u00a0: saisir la date de naissance sur la fiche"));
    // Each kidney measure, when not typed, as the program computes it, in whole numbers.
    bool computed = false;
    const Measure egfr = Facts::egfr(f, &computed);
    m_computedGfr->setText(computed && egfr ? QStringLiteral("calculé, CKD-EPI 2021\u00a0: %1\u00a0ml/min/1,73\u00a0m²")
                                                  .arg(frenchNumber(*egfr, 0))
                                            : QString());
    m_computedGfr->setVisible(computed && egfr);
    computed = false;
    const Measure clearance = Facts::creatinineClearance(f, &computed);
    m_computedClearance->setText(computed && clearance ? QStringLiteral("calculé, Cockcroft-Gault\u00a0: %1\u00a0ml/min")
                                                             .arg(frenchNumber(*clearance, 0))
                                                       : QString());
    m_computedClearance->setVisible(computed && clearance);

    m_direct->setVisible(f.anticoagulant == Anticoagulant::Direct);
    QString doseWhy;
    const std::optional<NumberText> number = readNumber(m_dose->text(), &doseWhy);
    if (number && (number->comparator != Comparator::None || number->value < kLowestDose || number->value > kHighestDose))
        doseWhy = QStringLiteral("La dose par prise doit être comprise entre %1 et %2\u00a0mg.")
                      .arg(frenchNumber(kLowestDose), frenchNumber(kHighestDose));
    m_doseMessage->setText(doseWhy);
    m_doseMessage->setVisible(!doseWhy.isEmpty());
    m_dose->setAccessibleDescription(doseWhy);
    showContradictions(f);
}

void BilanWindow::showContradictions(const PatientFacts &f)
{
    const std::vector<Contradiction> found = Facts::contradictions(f);
    QStringList questions;
    for (const Contradiction &contradiction : found)
        questions << contradiction.question;
    // The same questions: left as they are, the keyboard on a button staying there.
    if (questions == m_questions)
        return;
    m_questions = questions;
    QLayout *layout = m_contradictions->layout();
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item->layout();
        delete item;
    }
    for (const Contradiction &contradiction : found) {
        auto *question = new QLabel(contradiction.question, m_contradictions);
        question->setObjectName(QStringLiteral("BilanContradiction"));
        question->setWordWrap(true);
        question->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        layout->addWidget(question);
        // The physician answers by correcting the fact that is wrong: each button takes the keyboard
        // to one of them.
        auto *row = new QWidget(m_contradictions);
        auto *buttons = new QHBoxLayout(row);
        buttons->setContentsMargins(0, 0, 0, 0);
        for (const QString &named : contradiction.facts) {
            const auto known = std::find_if(std::begin(kNamedFacts), std::end(kNamedFacts),
                                            [&named](const NamedFact &fact) { return QString::fromUtf8(fact.named) == named; });
            QWidget *target = known == std::end(kNamedFacts) ? nullptr : editor(QString::fromLatin1(known->editor));
            if (!target)
                continue;
            auto *button = new QPushButton(QStringLiteral("Corriger «\u00a0%1\u00a0»").arg(named), row);
            button->setObjectName(QStringLiteral("BilanCorrect_") + target->objectName());
            button->setAutoDefault(false);
            connect(button, &QPushButton::clicked, target, [target] { target->setFocus(Qt::OtherFocusReason); });
            buttons->addWidget(button);
        }
        buttons->addStretch(1);
        layout->addWidget(row);
        question->show();
        row->show();
    }
    m_contradictions->setTitle(found.size() == 1 ? QStringLiteral("À vérifier\u00a0: des faits se contredisent")
                                                 : QStringLiteral("À vérifier\u00a0: %1 contradictions").arg(found.size()));
    m_contradictions->setAccessibleName(m_contradictions->title());
    m_contradictions->setVisible(!found.empty());
}

void BilanWindow::refresh()
{
    const PatientFacts f = facts();
    const AssessmentReport report = assessment();
    m_identity->setText(report.identity);
    refreshForm(f);
    m_figure->setRows(assessmentFigureRows(report));
    const QStringList dose = doseCheckLines(report);
    m_doseVerdict->setVisible(!dose.isEmpty());
    m_doseVerdict->setText(dose.isEmpty() ? QString() : QStringLiteral("<b>%1</b>").arg(dose.first().toHtmlEscaped()));
    showDetail(assessmentDetailSections(report));
}

void BilanWindow::showDetail(QStringList sections)
{
    // A digit changes the facts' lines and seldom more: the parts that did not change are not parsed,
    // laid out or painted again.
    if (sections == m_resultsSections)
        return;
    auto paragraphs = [](const QString &section) { return int(section.count(QStringLiteral("<p "))); };
    QTextDocument *document = m_results->document();
    if (sections.size() == m_resultsSections.size()) {
        // From the last part up, so that the first paragraph of each part still to compare stays where it was.
        document->setUndoRedoEnabled(false);
        // One edit: the view lays out and paints the changed paragraphs once.
        QTextCursor edit(document);
        edit.beginEditBlock();
        int first = 0;
        for (int blocks : std::as_const(m_sectionBlocks))
            first += blocks;
        for (qsizetype i = sections.size() - 1; i >= 0; --i) {
            first -= m_sectionBlocks[i];
            if (sections[i] == m_resultsSections[i])
                continue;
            const QTextBlock from = document->findBlockByNumber(first);
            const QTextBlock to = document->findBlockByNumber(first + m_sectionBlocks[i] - 1);
            QTextCursor cursor(from);
            cursor.setPosition(to.position() + to.length() - 1, QTextCursor::KeepAnchor);
            QTextDocument part;
            part.setHtml(sections[i]);
            cursor.insertFragment(QTextDocumentFragment(&part));
            // The part's first paragraph takes the place of the one it replaces, which keeps its own
            // format: the part's is set again.
            QTextCursor head(document->findBlockByNumber(first));
            head.setBlockFormat(part.firstBlock().blockFormat());
            head.setBlockCharFormat(part.firstBlock().charFormat());
            m_sectionBlocks[i] = paragraphs(sections[i]);
        }
        edit.endEditBlock();
        m_resultsSections = std::move(sections);
        int total = 0;
        for (int blocks : std::as_const(m_sectionBlocks))
            total += blocks;
        if (total == document->blockCount())
            return;
        // Not the paragraphs counted: the whole text again.
        sections = std::move(m_resultsSections);
    }
    m_sectionBlocks.clear();
    for (const QString &section : std::as_const(sections))
        m_sectionBlocks << paragraphs(section);
    m_results->setHtml(sections.join(QString()));
    m_resultsSections = std::move(sections);
}

void BilanWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A new patient opens on the first fact; a bilan holding facts opens where it was left.
    if (!m_shownOnce || !m_model->holdsFacts()) {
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

void BilanWindow::tell(const QString &outcome)
{
    // A command that did nothing (cancelled, or failed and told in a box) leaves the line as it was.
    if (outcome.isEmpty())
        return;
    m_status->setText(outcome);
    m_status->setAccessibleDescription(outcome);
}

void BilanWindow::print()
{
    if (!MessageBox::confirm(this, QStringLiteral("Imprimer le bilan hémorragique\u00a0?")))
        return;
    tell(ExportCommands::tellPrintOutcome(filledReport()->print(), this, ExportCommands::kBilanWords));
}

void BilanWindow::printWithDialog()
{
    tell(ExportCommands::printThroughDialog([this] { return filledReport(); }, this, ExportCommands::kBilanWords));
}

void BilanWindow::saveAsPdf()
{
    tell(ExportCommands::saveAsPdf(documentName() + QStringLiteral(".pdf"), [this] { return filledReport(); }, this,
                                   ExportCommands::kBilanWords));
}

void BilanWindow::copyNote()
{
    tell(ExportCommands::copyText(assessmentNote(assessment(), kApplicationTitle.trimmed()), ExportCommands::kBilanWords));
}

} // namespace Quilbran
