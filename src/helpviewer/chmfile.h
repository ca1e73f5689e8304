#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QTemporaryFile;

struct chmFile; // chmlib

namespace Quilbran {

// One entry of a sitemap (the contents file .hhc or the index file .hhk of a compiled help file):
// its name, the topic it points to inside the file (empty for a heading without a topic) and the
// entries nested under it.
struct SitemapEntry
{
    QString name;
    QString local;
    QList<SitemapEntry> children;
};

// Reads a sitemap: <OBJECT type="text/sitemap"> blocks with their <param name="Name"> and
// <param name="Local"> values, nested by <UL> lists. Entities in the values are decoded. Tolerant of
// the loose HTML that help compilers accept (unclosed <LI>, any letter case, either quote).
QList<SitemapEntry> parseSitemap(const QByteArray &html);

// A compiled HTML Help file opened read-only through chmlib. Paths inside the file are absolute
// ("/topic.html"); a relative path is taken from the root.
class ChmFile
{
public:
    ~ChmFile();
    ChmFile(const ChmFile &) = delete;
    ChmFile &operator=(const ChmFile &) = delete;

    // Null when the file is missing, too large, not a compiled help file or unsound in any field
    // chmlib relies on, and, when `sha256` is given, when the file's SHA-256 digest is another. The
    // file is read once: what is checked is what chmlib reads (a private copy), whatever happens to
    // the file afterwards.
    static std::unique_ptr<ChmFile> open(const QString &path, const QByteArray &sha256 = {});
    // The same from the file's bytes; `path` is only what path() gives back.
    static std::unique_ptr<ChmFile> fromBytes(const QByteArray &bytes, const QString &path);

    // No help file comes near this size.
    static constexpr qint64 kMaxFileSize = 32 * 1024 * 1024;

    QString path() const { return m_path; }

    bool contains(const QString &name) const;
    // The whole content of an object, or nothing when the file does not hold it.
    std::optional<QByteArray> read(const QString &name) const;
    // Every ordinary file the help file holds (topics, pictures, style sheets, sitemaps).
    QStringList files() const;

    // From the #SYSTEM object written by the compiler (empty when absent).
    QString title() const { return m_title; }
    QString defaultTopic() const { return m_defaultTopic; }
    QString contentsFile() const { return m_contentsFile; }
    QString indexFile() const { return m_indexFile; }

    // The parsed contents and index; empty lists when the file has none.
    QList<SitemapEntry> contents() const;
    QList<SitemapEntry> index() const;

    // Turns a Local value of a sitemap or a link target into an object path: drops an
    // "ms-its:file.chm::" prefix and the fragment, makes it absolute.
    static QString objectPath(const QString &local);

private:
    ChmFile(chmFile *handle, std::unique_ptr<QTemporaryFile> copy, const QString &path);
    void readSystem();
    // An object by its exact name, "#" and all (the compiler's own objects are named "/#SYSTEM").
    std::optional<QByteArray> readObject(const QByteArray &path) const;
    QList<SitemapEntry> sitemap(const QString &name, const QString &suffix) const;

    chmFile *m_handle;
    std::unique_ptr<QTemporaryFile> m_copy;
    QString m_path;
    QString m_title;
    QString m_defaultTopic;
    QString m_contentsFile;
    QString m_indexFile;
};

} // namespace Quilbran
