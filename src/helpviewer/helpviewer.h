#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>

#include <memory>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTabWidget;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;

namespace Quilbran {

class ChmFile;

// The help viewer: a non-modal window that shows a compiled HTML Help file, with a "Sommaire" tab
// built from its contents file, an "Index" tab built from its index file, and the topics read from
// the compiled file itself. It knows nothing about what the program does.
namespace HelpViewer {

// The commands of the viewer's entry point, with the values the HTML Help API gives them.
enum class Command {
    showIndex = 2, // open on the index tab; data: 0, or a NUL-terminated UTF-8 keyword
    HelpContext = 15, // show the topic of a context number; data: the number
    CloseAll = 18,    // close every help window of the process; file and data are ignored
};

// The one entry point. Returns at once: the help window it opened or brought to the front, or
// nullptr (CloseAll, or a file that cannot be shown, in which case a message box follows from the
// event loop). `caller` only parents that message box; it may be null.
QWidget *htmlHelp(QWidget *caller, const QString &file, Command command, quintptr data);

// Where the viewer finds `file`: a bare file name beside the executable, never in the current
// directory; an absolute path as given. A relative path with a folder is refused (empty), as is a
// name that leads to nothing.
QString resolveFile(const QString &file);

// The viewer shows only the help file whose SHA-256 digest this is: the one the program ships. Until
// it is set, it shows none. Any other file, however well formed, is refused as damaged.
void setShippedDigest(const QByteArray &sha256);

} // namespace HelpViewer

// One help window, for one compiled file.
class HelpWindow : public QWidget
{
    Q_OBJECT
public:
    enum Tab { ContentsTab = 0, IndexTab = 1 };

    explicit HelpWindow(std::unique_ptr<ChmFile> file, QWidget *parent = nullptr);
    ~HelpWindow() override;

    QString filePath() const;
    int currentTab() const;
    // The object shown in the topic pane, as a path inside the compiled file ("/accueil.html").
    QString currentTopic() const;

    void showIndex(const QString &keyword);
    void showContext(quint32 context);
    // `local` as a sitemap writes it: "page.html", "page.html#part", "/page.html".
    void showTopic(const QString &local);
    void showDefaultTopic();

    QTabWidget *tabs() const { return m_tabs; }
    QTreeWidget *contentsTree() const { return m_contents; }
    QListWidget *indexList() const { return m_index; }
    QLineEdit *keywordEdit() const { return m_keyword; }
    QTextBrowser *browser() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Sizes the window to fit the screen's available area and centres it there.
    void placeOnScreen();
    void buildContents();
    void buildIndex();
    void followLink(const QUrl &url);
    void filterIndex(const QString &keyword);
    void displaySelectedKeyword();
    void selectContentsEntry(const QString &objectPath);
    QString defaultTopic() const;

    std::unique_ptr<ChmFile> m_file;
    QTabWidget *m_tabs = nullptr;
    QTreeWidget *m_contents = nullptr;
    QListWidget *m_index = nullptr;
    QLineEdit *m_keyword = nullptr;
    class TopicBrowser *m_browser = nullptr;
    bool m_syncing = false;
    bool m_placed = false;
};

} // namespace Quilbran
