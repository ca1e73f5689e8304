/*
 * Opens compiled help files in windows of their own and moves between their topics. Callers enter
 * through htmlHelp, which resolves the file name, then reuses the window already open on that file
 * or checks the file against the shipped digest and builds a new window; setShippedDigest must
 * therefore run before the first request. Inside a window, contents entries, index keywords and
 * links all end in a setSource call on the TopicBrowser, which reads the page out of the ChmFile.
 * The sourceChanged signal then selects the matching contents entry, with m_syncing raised so that
 * this selection does not load a topic again. The open windows, the messages waiting to be shown
 * and the digest are kept for the whole process in function-local statics.
 */
#include "helpviewer/helpviewer.h"

#include "helpviewer/chmfile.h"
#include "widgets/messagebox.h"
#include "base/windowplacement.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <QWindow>

#include <functional>

namespace Quilbran {

namespace {

const QString kScheme = QStringLiteral("chm");
// Data roles of the list and tree items. Contents items carry only kLocalRole; index items carry
// all four, with both names stored already folded by searchKey so that filterIndex can compare
// them directly.
constexpr int kLocalRole = Qt::UserRole;
constexpr int kParentNameRole = Qt::UserRole + 1;
constexpr int kNameRole = Qt::UserRole + 2;
constexpr int kDepthRole = Qt::UserRole + 3;

// Turns a sitemap reference into the URL form that TopicBrowser reads. For example
// "help.chm::\dir\page.html#part" loses everything up to "::", gets forward slashes, and gives the
// path "/dir/page.html" with the fragment "part".
QUrl topicUrl(const QString &local)
{
    QString path = local.trimmed();
    if (const qsizetype sep = path.indexOf(QLatin1String("::")); sep >= 0)
        path = path.mid(sep + 2);
    path.replace(u'\\', u'/');
    QString fragment;
    if (const qsizetype hash = path.indexOf(u'#'); hash >= 0) {
        fragment = path.mid(hash + 1);
        path.truncate(hash);
    }
    // Paths are absolute within the compiled file, so "page.html" and "/page.html" must give the
    // same URL.
    if (!path.startsWith(u'/'))
        path.prepend(u'/');
    QUrl url;
    url.setScheme(kScheme);
    url.setPath(path);
    if (!fragment.isEmpty())
        url.setFragment(fragment);
    return url;
}

// Keywords are matched as a reader types them: without regard to case or accents.
QString searchKey(const QString &text)
{
    // Decomposition splits an accented letter into its base letter and a combining mark, and the
    // loop drops the marks: "Clé" becomes "Cle", then "cle" once folded. Both sides of a
    // comparison must go through this function.
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString key;
    key.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            key += c;
    }
    // simplified() also trims the ends and reduces inner runs of white space to one space, so
    // stray blanks in the typed text do not prevent a match.
    return key.toCaseFolded().simplified();
}

QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// Windows delete themselves when closed, which turns their QPointer null; each call first drops
// those entries. Since a call can shorten the list, do not call this again while iterating over
// the returned reference.
QList<QPointer<HelpWindow>> &openWindows()
{
    static QList<QPointer<HelpWindow>> windows;
    windows.removeAll(nullptr);
    return windows;
}

// One box per message at a time: a user who presses F1 again while the box is up gets no second one.
QSet<QString> &pendingMessages()
{
    static QSet<QString> pending;
    return pending;
}

// Queues a warning box unless the same text is already waiting or on screen. The text is the key,
// so messages about two different files both appear.
void reportLater(QWidget *caller, const QString &text)
{
    if (pendingMessages().contains(text))
        return;
    pendingMessages().insert(text);
    // The entry point returns at once; the box comes from the event loop, as the viewer's own.
    QTimer::singleShot(0, QCoreApplication::instance(), [parent = QPointer<QWidget>(caller), text] {
        // The caller may be destroyed before the event loop gets here; the QPointer then gives a
        // null parent rather than a dangling one. The text is released only after the call
        // returns, which lets a later failure report it again.
        MessageBox::warning(parent, text);
        pendingMessages().remove(text);
    });
}

// Empty until setShippedDigest is called, and while it is empty htmlHelp opens no file.
QByteArray &shippedDigest()
{
    static QByteArray digest;
    return digest;
}

void closeAllWindows()
{
    // Iterates over a copy, so the shared list can change meanwhile without disturbing the loop.
    const QList<QPointer<HelpWindow>> windows = openWindows();
    for (const QPointer<HelpWindow> &window : windows) {
        if (window) {
            window->hide();
            window->deleteLater();
        }
    }
    // deleteLater leaves the windows alive until the event loop runs. Clearing the list now keeps
    // a following htmlHelp call from finding and reusing one that is about to go.
    openWindows().clear();
}

} // namespace

// Topic pane: pages, style sheets and pictures all come out of the compiled file.
class TopicBrowser : public QTextBrowser
{
public:
    TopicBrowser(const ChmFile &file, QWidget *parent)
        : QTextBrowser(parent)
        , m_file(file)
    {
    }

    // Serves what the document asks for from the compiled file alone. The base implementation is
    // not called, so a name with another scheme, such as http or file, yields nothing instead of
    // reaching the disk or the network.
    QVariant loadResource(int type, const QUrl &name) override
    {
        const QUrl url = name.isRelative() ? m_current.resolved(name) : name;
        if (url.scheme() != kScheme)
            return {};
        const std::optional<QByteArray> data = m_file.read(url.path());
        if (!data) {
            // Only a missing page gets a replacement text; a missing picture or style sheet is
            // left empty so the rest of the page still shows.
            if (type == QTextDocument::HtmlResource)
                return missingTopic(url.path());
            return {};
        }
        if (type == QTextDocument::StyleSheetResource)
            return QString::fromUtf8(*data);
        return *data;
    }

protected:
    void doSetSource(const QUrl &url, QTextDocument::ResourceType type) override
    {
        // Set before the base call, because that call loads the page and what it refers to. Going
        // from "/a/x.html" to "/b/y.html", a picture named "pic.png" must resolve to "/b/pic.png",
        // not "/a/pic.png".
        if (url.scheme() == kScheme)
            m_current = url;
        QTextBrowser::doSetSource(url, type);
    }

private:
    static QString missingTopic(const QString &path)
    {
        // The path comes from a link or a sitemap and is placed in HTML, so its markup characters
        // have to be escaped.
        return QStringLiteral("<html><body><h2>Rubrique introuvable</h2>"
                              "<p>Le fichier d'aide ne contient pas la rubrique « %1 ».</p></body></html>")
            .arg(escaped(path));
    }

    // A reference only: the HelpWindow that creates the browser owns the file.
    const ChmFile &m_file;
    QUrl m_current;
};

// Takes ownership of the file, which must not be null since its title is read at once. The tree
// and the list are filled before their signals are connected, so filling them cannot trigger
// navigation.
HelpWindow::HelpWindow(std::unique_ptr<ChmFile> file, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_file(std::move(file))
{
    setObjectName(QStringLiteral("HelpWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Closing the program's main window ends the program even while help is open.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(m_file->title().isEmpty() ? QStringLiteral("Aide") : m_file->title());
    placeOnScreen();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);

    auto *bar = new QHBoxLayout;
    auto makeButton = [this, bar](const char *name, const QString &text) {
        auto *button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(text);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        bar->addWidget(button);
        return button;
    };
    QToolButton *back = makeButton("HelpBack", QStringLiteral("◀ Précédent"));
    QToolButton *forward = makeButton("HelpForward", QStringLiteral("Suivant ▶"));
    QToolButton *home = makeButton("HelpHome", QStringLiteral("Accueil"));
    bar->addStretch(1);
    layout->addLayout(bar);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    layout->addWidget(splitter, 1);

    m_tabs = new QTabWidget(splitter);
    m_tabs->setObjectName(QStringLiteral("HelpTabs"));

    // The tabs are added in the order of HelpWindow::Tab, contents at 0 and index at 1; showIndex
    // and showContext select them by those numbers.
    m_contents = new QTreeWidget;
    m_contents->setObjectName(QStringLiteral("HelpContents"));
    m_contents->setHeaderHidden(true);
    m_contents->setRootIsDecorated(true);
    m_tabs->addTab(m_contents, QStringLiteral("Sommaire"));

    auto *indexPage = new QWidget;
    auto *indexLayout = new QVBoxLayout(indexPage);
    indexLayout->setContentsMargins(6, 6, 6, 6);
    auto *prompt = new QLabel(QStringLiteral("Tapez le mot clé à rechercher :"), indexPage);
    m_keyword = new QLineEdit(indexPage);
    m_keyword->setObjectName(QStringLiteral("HelpKeyword"));
    m_keyword->setClearButtonEnabled(true);
    prompt->setBuddy(m_keyword);
    m_index = new QListWidget(indexPage);
    m_index->setObjectName(QStringLiteral("HelpIndex"));
    auto *display = new QPushButton(QStringLiteral("&Afficher"), indexPage);
    display->setObjectName(QStringLiteral("HelpDisplay"));
    indexLayout->addWidget(prompt);
    indexLayout->addWidget(m_keyword);
    indexLayout->addWidget(m_index, 1);
    indexLayout->addWidget(display, 0, Qt::AlignRight);
    m_tabs->addTab(indexPage, QStringLiteral("Index"));

    m_browser = new TopicBrowser(*m_file, splitter);
    m_browser->setObjectName(QStringLiteral("HelpTopic"));
    // The browser then only reports clicks through anchorClicked, and followLink decides where
    // each link goes.
    m_browser->setOpenLinks(false);
    // The order fixes the splitter indexes used below: 0 is the tabs, which keep their width, and
    // 1 is the topic pane, which takes the extra width when the window grows.
    splitter->addWidget(m_tabs);
    splitter->addWidget(m_browser);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({280, 640});

    buildContents();
    buildIndex();

    connect(back, &QToolButton::clicked, m_browser, &QTextBrowser::backward);
    connect(forward, &QToolButton::clicked, m_browser, &QTextBrowser::forward);
    connect(home, &QToolButton::clicked, this, &HelpWindow::showDefaultTopic);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QToolButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QToolButton::setEnabled);
    // There is no history yet; the two availability signals enable the buttons once there is.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpWindow::followLink);
    connect(m_browser, &QTextBrowser::sourceChanged, this,
            [this](const QUrl &url) { selectContentsEntry(url.path()); });

    // A selection made by selectContentsEntry is ignored here. Otherwise a link to
    // "page.html#part" that selects the entry "page.html" would load that entry and lose the
    // position in the page. An entry without a topic is a heading and is just opened.
    connect(m_contents, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (m_syncing || !item)
            return;
        const QString local = item->data(0, kLocalRole).toString();
        if (!local.isEmpty())
            showTopic(local);
        else
            item->setExpanded(true);
    });
    connect(m_keyword, &QLineEdit::textChanged, this, &HelpWindow::filterIndex);
    connect(m_keyword, &QLineEdit::returnPressed, this, &HelpWindow::displaySelectedKeyword);
    connect(m_index, &QListWidget::itemActivated, this, &HelpWindow::displaySelectedKeyword);
    connect(display, &QPushButton::clicked, this, &HelpWindow::displaySelectedKeyword);

    // Comes after the connections, so that the first topic is also selected in the contents tree.
    showDefaultTopic();
}

HelpWindow::~HelpWindow() = default;

// Runs from the constructor, where the native window may not exist and the frame counts as zero,
// and again on the first show.
void HelpWindow::placeOnScreen()
{
    static constexpr QSize kSize(920, 640);
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        resize(kSize);
        return;
    }
    // Its size, or less on a small screen: the whole frame, title bar included, inside the screen's
    // available area, centred there. The frame is known once the window exists.
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const QRect area = screen->availableGeometry();
    // With an available area of 800 by 600 and a frame of 31 pixels on top and 1 on the other
    // sides, the limit passed for the inner size is 798 by 568.
    resize(WindowPlacement::fitted(area.marginsRemoved(frame), kSize));
    // move() positions a window by its frame, so the centring needs the size with the frame added
    // back.
    const QSize outer = size().grownBy(frame);
    move(WindowPlacement::centred(area, outer, area));
}

// Places the window on its first show only, so that showing it again through htmlHelp leaves it
// where the user has moved it.
void HelpWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_placed) {
        m_placed = true;
        placeOnScreen();
    }
}

QString HelpWindow::filePath() const
{
    return m_file->path();
}

int HelpWindow::currentTab() const
{
    return m_tabs->currentIndex();
}

// The path leaves out the fragment, so two places in the same page give the same result.
QString HelpWindow::currentTopic() const
{
    return m_browser->source().path();
}

QTextBrowser *HelpWindow::browser() const
{
    return m_browser;
}

// Adds the entries depth first, each child under its parent's item. The lambda captures the
// std::function that holds it by reference, which is what lets it call itself.
void HelpWindow::buildContents()
{
    const std::function<void(const QList<SitemapEntry> &, QTreeWidgetItem *)> add =
        [this, &add](const QList<SitemapEntry> &entries, QTreeWidgetItem *parent) {
            for (const SitemapEntry &entry : entries) {
                auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_contents);
                item->setText(0, entry.name);
                item->setData(0, kLocalRole, entry.local);
                add(entry.children, item);
            }
        };
    add(m_file->contents(), nullptr);
    m_contents->expandAll();
}

// Flattens the keyword tree into one list, where depth shows only as four spaces per level in the
// text. Names are therefore searched through kNameRole, which holds them without the indent.
void HelpWindow::buildIndex()
{
    const std::function<void(const QList<SitemapEntry> &, int, const QString &)> add =
        [this, &add](const QList<SitemapEntry> &entries, int depth, const QString &parentName) {
            for (const SitemapEntry &entry : entries) {
                auto *item = new QListWidgetItem(QString(depth * 4, u' ') + entry.name, m_index);
                // The search below goes down through first children only and stops at the first
                // topic found. If that chain has none, the entry keeps an empty topic and
                // displaying it does nothing.
                QString local = entry.local;
                // A keyword that only groups others shows the topic of its first one.
                for (const SitemapEntry *e = &entry; local.isEmpty() && !e->children.isEmpty();
                     e = &e->children.first())
                    local = e->children.first().local;
                item->setData(kLocalRole, local);
                item->setData(kNameRole, searchKey(entry.name));
                item->setData(kParentNameRole, searchKey(parentName));
                item->setData(kDepthRole, depth);
                // Every level below a main keyword receives the name of that main keyword, not of
                // its direct parent: in "Facture" > "Impression" > "Marges", both lower entries
                // store "facture". Main keywords store an empty name.
                add(entry.children, depth + 1, depth == 0 ? entry.name : parentName);
            }
        };
    add(m_file->index(), 0, QString());
    if (m_index->count() > 0)
        m_index->setCurrentRow(0);
}

// With "Facture" > "Impression" followed by the main keyword "Image", typing "im" hides "Facture",
// keeps "Impression" as anyMatch, and selects "Image" as mainMatch. An empty text shows every
// entry and selects the first main keyword.
void HelpWindow::filterIndex(const QString &keyword)
{
    // Entries that hold the typed text stay in the list; the one selected is the first main
    // keyword that starts with it, else the first entry that does, else the first left.
    const QString key = searchKey(keyword);
    QListWidgetItem *mainMatch = nullptr;
    QListWidgetItem *anyMatch = nullptr;
    QListWidgetItem *firstVisible = nullptr;
    for (int row = 0; row < m_index->count(); ++row) {
        QListWidgetItem *item = m_index->item(row);
        const QString name = item->data(kNameRole).toString();
        const QString parent = item->data(kParentNameRole).toString();
        // Testing the main keyword as well keeps its sub-keywords in the list when only the main
        // keyword matches.
        const bool visible = key.isEmpty() || name.contains(key) || (!parent.isEmpty() && parent.contains(key));
        item->setHidden(!visible);
        if (!visible)
            continue;
        if (!firstVisible)
            firstVisible = item;
        if (name.startsWith(key)) {
            if (!anyMatch)
                anyMatch = item;
            if (!mainMatch && item->data(kDepthRole).toInt() == 0)
                mainMatch = item;
        }
    }
    // When nothing matches, the current item does not change and is now hidden, which is why
    // displaySelectedKeyword checks for that.
    if (QListWidgetItem *chosen = mainMatch ? mainMatch : anyMatch ? anyMatch : firstVisible) {
        m_index->setCurrentItem(chosen);
        m_index->scrollToItem(chosen);
    }
}

void HelpWindow::displaySelectedKeyword()
{
    QListWidgetItem *item = m_index->currentItem();
    if (!item || item->isHidden())
        return;
    const QString local = item->data(kLocalRole).toString();
    if (!local.isEmpty())
        showTopic(local);
}

// Setting the text runs filterIndex through textChanged, which selects a keyword but does not open
// its topic. An empty keyword leaves the text and filter of an open window as they were.
void HelpWindow::showIndex(const QString &keyword)
{
    m_tabs->setCurrentIndex(IndexTab);
    if (!keyword.isEmpty())
        m_keyword->setText(keyword);
    m_keyword->setFocus(Qt::OtherFocusReason);
}

void HelpWindow::showContext(quint32 context)
{
    // The program's help file carries no map of context numbers, so every context, 0 included,
    // has no topic of its own and shows the default topic, as the HTML Help viewer does.
    Q_UNUSED(context);
    m_tabs->setCurrentIndex(ContentsTab);
    showDefaultTopic();
}

// Tries the file's declared topic if the file really contains it, then the first contents entry
// with a topic, then the first HTML page in the file's list. Empty when all three fail.
QString HelpWindow::defaultTopic() const
{
    if (!m_file->defaultTopic().isEmpty() && m_file->contains(m_file->defaultTopic()))
        return m_file->defaultTopic();
    // Depth first: a heading without a topic yields to its own children before the next entry of
    // its level is looked at.
    const std::function<QString(const QList<SitemapEntry> &)> first = [&first](const QList<SitemapEntry> &list) {
        for (const SitemapEntry &entry : list) {
            if (!entry.local.isEmpty())
                return entry.local;
            if (QString inner = first(entry.children); !inner.isEmpty())
                return inner;
        }
        return QString();
    };
    if (QString topic = first(m_file->contents()); !topic.isEmpty())
        return topic;
    for (const QString &name : m_file->files()) {
        if (name.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive)
            || name.endsWith(QLatin1String(".html"), Qt::CaseInsensitive))
            return name;
    }
    return {};
}

void HelpWindow::showDefaultTopic()
{
    const QString topic = defaultTopic();
    if (topic.isEmpty()) {
        m_browser->setHtml(QStringLiteral("<html><body><p>Ce fichier d'aide ne contient aucune rubrique.</p>"
                                          "</body></html>"));
        return;
    }
    showTopic(topic);
}

// Naming the type keeps Qt from guessing it from the file extension, and makes a page that is not
// in the file come out as the "Rubrique introuvable" text.
void HelpWindow::showTopic(const QString &local)
{
    m_browser->setSource(topicUrl(local), QTextDocument::HtmlResource);
}

void HelpWindow::followLink(const QUrl &link)
{
    // On "/dir/a.html", the link "b.html#x" becomes "/dir/b.html#x", with the chm scheme of the
    // current page.
    const QUrl url = link.isRelative() ? m_browser->source().resolved(link) : link;
    if (url.scheme() == kScheme) {
        m_browser->setSource(url, QTextDocument::HtmlResource);
        return;
    }
    const QString scheme = url.scheme().toLower();
    // Only these schemes are handed to the desktop; a link with any other, file included, does
    // nothing.
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"))
        QDesktopServices::openUrl(url);
}

// Follows the topic pane: selects the first entry, in tree order, that leads to the given object,
// without regard to case. If none does, the earlier selection stays.
void HelpWindow::selectContentsEntry(const QString &objectPath)
{
    const QString wanted = objectPath.toLower();
    QTreeWidgetItem *match = nullptr;
    for (QTreeWidgetItemIterator it(m_contents); *it && !match; ++it) {
        const QString local = (*it)->data(0, kLocalRole).toString();
        if (!local.isEmpty() && ChmFile::objectPath(local).toLower() == wanted)
            match = *it;
    }
    if (!match || match == m_contents->currentItem())
        return;
    // The tree emits currentItemChanged during setCurrentItem, so raising the flag around these
    // calls is enough.
    m_syncing = true;
    m_contents->setCurrentItem(match);
    m_contents->scrollToItem(match);
    m_syncing = false;
}

namespace HelpViewer {

QString resolveFile(const QString &file)
{
    if (file.trimmed().isEmpty())
        return {};
    const bool bare = !file.contains(u'/') && !file.contains(u'\\');
    QString candidate;
    if (bare)
        candidate = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(file);
    else if (QDir::isAbsolutePath(file))
        candidate = QDir::cleanPath(file);
    else
        return {};
    const QFileInfo info(candidate);
    // The canonical path resolves symbolic links, so one file reached by two names gives one
    // string, which htmlHelp relies on to find its open window.
    return info.exists() ? info.canonicalFilePath() : QString();
}

// Takes effect for files opened from now on; a window already open is not checked again.
void setShippedDigest(const QByteArray &sha256)
{
    shippedDigest() = sha256;
}

QWidget *htmlHelp(QWidget *caller, const QString &file, Command command, quintptr data)
{
    // Handled before the file name is looked at, since this command needs none.
    if (command == Command::CloseAll) {
        closeAllWindows();
        return nullptr;
    }
    if (command != Command::showIndex && command != Command::HelpContext)
        return nullptr;

    const QString path = resolveFile(file);
    if (path.isEmpty()) {
        const bool bare = !file.contains(u'/') && !file.contains(u'\\');
        QString text = QStringLiteral("Le fichier d'aide « %1 » est introuvable.").arg(QDir::toNativeSeparators(file));
        // Only a bare name was looked for in the program's folder, so only then does the message
        // mention it.
        if (bare && !file.trimmed().isEmpty())
            text += QStringLiteral("\n\nIl a été cherché dans le dossier du programme (%1).")
                        .arg(QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
        reportLater(caller, text);
        return nullptr;
    }

    HelpWindow *window = nullptr;
    for (const QPointer<HelpWindow> &open : openWindows()) {
        if (open && open->filePath() == path)
            window = open;
    }
    if (!window) {
        // Only the program's own file, whole and unchanged, reaches the reader; and a file whose
        // contents and index are both empty has nothing to show.
        std::unique_ptr<ChmFile> chm =
            shippedDigest().isEmpty() ? nullptr : ChmFile::open(path, shippedDigest());
        // Dropping the file here sends an empty one through the same message as one that could not
        // be opened.
        if (chm && chm->contents().isEmpty() && chm->index().isEmpty())
            chm.reset();
        if (!chm) {
            reportLater(caller, QStringLiteral("Le fichier d'aide « %1 » ne peut pas être ouvert : il est vide, "
                                               "endommagé ou n'est pas un fichier d'aide compilé (CHM).")
                                    .arg(QDir::toNativeSeparators(path)));
            return nullptr;
        }
        // Created without a parent, so it does not close with the caller's window; it lives until
        // the user or CloseAll closes it.
        window = new HelpWindow(std::move(chm));
        openWindows().append(window);
    }

    if (command == Command::showIndex)
        window->showIndex(data ? QString::fromUtf8(reinterpret_cast<const char *>(data)) : QString());
    else
        window->showContext(static_cast<quint32>(data));
    // For a reused window show() may change nothing; raise and activate are what bring it in front
    // of the others.
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

} // namespace HelpViewer

} // namespace Quilbran
