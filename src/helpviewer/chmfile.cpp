/*
 * Opens a compiled HTML Help file through chmlib and turns its contents and index into trees of
 * entries. open() reads the file once and hands the bytes to fromBytes(), which has ChmStructure
 * check them before chmlib sees a temporary copy; the constructor then takes the title, default
 * topic and sitemap names from #SYSTEM. contents() and index() go through sitemap(), which finds
 * the object, reads it and passes its bytes to parseSitemap(). Sitemap and #SYSTEM text goes
 * through decodeBytes(), as its encoding is not known beforehand.
 */
#include "helpviewer/chmfile.h"

#include "helpviewer/chmstructure.h"
#include "base/systempath.h"

#include <chm_lib.h>

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

namespace Quilbran {

namespace {

// Windows-1252 differs from Latin-1 only from 0x80 to 0x9F (œ, ’, «…», €, dashes); the five codes it
// leaves unassigned keep their Latin-1 meaning.
QString fromWindows1252(const QByteArray &bytes)
{
    static constexpr char16_t kHigh[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    };
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        // char may be signed: 0xE9 (é) would then be negative and miss the range test, so the byte
        // is made unsigned first.
        const auto byte = static_cast<unsigned char>(c);
        text += byte >= 0x80 && byte < 0xA0 ? QChar(kHigh[byte - 0x80]) : QChar(byte);
    }
    return text;
}

// Help compilers write names and sitemaps either in UTF-8 or in the code page the file declares,
// Windows-1252 for a French file; anything that is not valid UTF-8 is read in that code page.
QString decodeBytes(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    // Accented Windows-1252 text seldom forms valid UTF-8: é is the single byte 0xE9, which UTF-8
    // allows only at the start of a three-byte sequence. Plain ASCII reads the same either way.
    if (!utf8.hasError())
        return text;
    return fromWindows1252(bytes);
}

// Replaces character references in one pass, so what a replacement produces is not decoded again:
// "&amp;lt;" gives "&lt;". Names are matched with their case, the only difference between É and é;
// a name not in the table stays as written.
QString decodeEntities(const QString &text)
{
    static const QHash<QString, QChar> named{
        {QStringLiteral("amp"), u'&'},     {QStringLiteral("lt"), u'<'},      {QStringLiteral("gt"), u'>'},
        {QStringLiteral("quot"), u'"'},    {QStringLiteral("apos"), u'\''},   {QStringLiteral("nbsp"), QChar(0xA0)},
        {QStringLiteral("agrave"), u'à'},  {QStringLiteral("acirc"), u'â'},   {QStringLiteral("auml"), u'ä'},
        {QStringLiteral("ccedil"), u'ç'},  {QStringLiteral("eacute"), u'é'},  {QStringLiteral("egrave"), u'è'},
        {QStringLiteral("ecirc"), u'ê'},   {QStringLiteral("euml"), u'ë'},    {QStringLiteral("icirc"), u'î'},
        {QStringLiteral("iuml"), u'ï'},    {QStringLiteral("ocirc"), u'ô'},   {QStringLiteral("ouml"), u'ö'},
        {QStringLiteral("ugrave"), u'ù'},  {QStringLiteral("ucirc"), u'û'},   {QStringLiteral("uuml"), u'ü'},
        {QStringLiteral("Agrave"), u'À'},  {QStringLiteral("Acirc"), u'Â'},   {QStringLiteral("Ccedil"), u'Ç'},
        {QStringLiteral("Eacute"), u'É'},  {QStringLiteral("Egrave"), u'È'},  {QStringLiteral("Ecirc"), u'Ê'},
        {QStringLiteral("Icirc"), u'Î'},   {QStringLiteral("Ocirc"), u'Ô'},   {QStringLiteral("Ucirc"), u'Û'},
        {QStringLiteral("oelig"), u'œ'},   {QStringLiteral("OElig"), u'Œ'},   {QStringLiteral("micro"), u'µ'},
        {QStringLiteral("deg"), u'°'},     {QStringLiteral("laquo"), u'«'},   {QStringLiteral("raquo"), u'»'},
        {QStringLiteral("rsquo"), u'’'},   {QStringLiteral("ge"), u'≥'},      {QStringLiteral("le"), u'≤'},
    };
    if (!text.contains(u'&'))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const qsizetype semi = c == u'&' ? text.indexOf(u';', i + 1) : -1;
        // A ';' more than 10 places after the '&' is taken as belonging to later text, and the '&'
        // stands for itself. In "&eacute;" it is 7 places on.
        if (semi < 0 || semi - i > 10) {
            out += c;
            continue;
        }
        const QString name = text.mid(i + 1, semi - i - 1);
        bool ok = false;
        if (name.startsWith(u'#')) {
            const bool hex = name.size() > 1 && (name.at(1) == u'x' || name.at(1) == u'X');
            const uint code = hex ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok, 10);
            // "&#233;" and "&#xE9;" both give é. Zero and numbers past U+10FFFF, the last code
            // point, add nothing, yet the reference counts as read and is left out of the result.
            if (ok && code > 0 && code <= 0x10FFFF) {
                const char32_t cp = code;
                out += QString::fromUcs4(&cp, 1);
            }
        } else if (const auto it = named.constFind(name); it != named.constEnd()) {
            out += *it;
            ok = true;
        }
        // Only the '&' is copied; the characters after it go through the loop themselves, so in
        // "&a&lt;" the second '&' is still decoded.
        if (!ok) {
            out += c;
            continue;
        }
        i = semi;
    }
    return out;
}

struct Tag
{
    QString name; // lower case, with a leading '/' for a closing tag
    // Keys are in lower case and values have their entities decoded; a repeated attribute keeps
    // its last value.
    QHash<QString, QString> attributes;
};

// Reads the tag whose '<' is at `pos`; `pos` ends after its '>'.
Tag readTag(const QString &html, qsizetype &pos)
{
    Tag tag;
    qsizetype i = pos + 1;
    const qsizetype n = html.size();
    const qsizetype nameStart = i;
    while (i < n && !html.at(i).isSpace() && html.at(i) != u'>')
        ++i;
    tag.name = html.mid(nameStart, i - nameStart).toLower();
    if (tag.name.endsWith(u'/'))
        tag.name.chop(1);
    while (i < n && html.at(i) != u'>') {
        while (i < n && (html.at(i).isSpace() || html.at(i) == u'/'))
            ++i;
        const qsizetype keyStart = i;
        while (i < n && !html.at(i).isSpace() && html.at(i) != u'=' && html.at(i) != u'>')
            ++i;
        const QString key = html.mid(keyStart, i - keyStart).toLower();
        while (i < n && html.at(i).isSpace())
            ++i;
        QString value;
        if (i < n && html.at(i) == u'=') {
            ++i;
            while (i < n && html.at(i).isSpace())
                ++i;
            // Between quotes, spaces and '>' belong to the value and do not end the tag. A quote
            // that is never closed takes the rest of the text.
            if (i < n && (html.at(i) == u'"' || html.at(i) == u'\'')) {
                const QChar quote = html.at(i++);
                const qsizetype end = html.indexOf(quote, i);
                const qsizetype stop = end < 0 ? n : end;
                value = html.mid(i, stop - i);
                i = end < 0 ? n : end + 1;
            } else {
                const qsizetype valueStart = i;
                while (i < n && !html.at(i).isSpace() && html.at(i) != u'>')
                    ++i;
                value = html.mid(valueStart, i - valueStart);
            }
        }
        if (!key.isEmpty())
            tag.attributes.insert(key, decodeEntities(value));
        else if (i < n && html.at(i) != u'>')
            ++i;
    }
    // `pos` moves forward on each call, past the '>' or to the end of the text for an unfinished
    // tag; the loop in parseSitemap() relies on this to end.
    pos = i < n ? i + 1 : n;
    return tag;
}

} // namespace

QList<SitemapEntry> parseSitemap(const QByteArray &bytes)
{
    const QString html = decodeBytes(bytes);
    QList<SitemapEntry> root;
    // Each <UL> opens the children of the entry just before it; a list that opens before any entry
    // of its level (the outer <UL> of every sitemap) stays on that level.
    QList<QList<SitemapEntry> *> levels{&root};
    std::optional<SitemapEntry> open;
    bool inSitemapObject = false;

    qsizetype pos = 0;
    while ((pos = html.indexOf(u'<', pos)) >= 0) {
        // Tags inside an HTML comment are not read; a comment without an end takes the rest of the
        // text with it.
        if (html.mid(pos, 4) == QLatin1String("<!--")) {
            const qsizetype end = html.indexOf(QLatin1String("-->"), pos + 4);
            pos = end < 0 ? html.size() : end + 3;
            continue;
        }
        const Tag tag = readTag(html, pos);
        QList<SitemapEntry> *current = levels.last();
        if (tag.name == QLatin1String("ul")) {
            // The pointers in `levels` stay valid because entries are appended only to the
            // innermost list: growing an outer one could move the entries whose children are still
            // being read. After an entry A, a <UL> sends the next entries to A's children until
            // its </UL>.
            levels.append(current->isEmpty() ? current : &current->last().children);
        } else if (tag.name == QLatin1String("/ul")) {
            // The root level stays, so a surplus </UL> is ignored and levels.last() always has a
            // list to give.
            if (levels.size() > 1)
                levels.removeLast();
        } else if (tag.name == QLatin1String("object")) {
            inSitemapObject = tag.attributes.value(QStringLiteral("type")).compare(
                                  QLatin1String("text/sitemap"), Qt::CaseInsensitive) == 0;
            if (inSitemapObject)
                open = SitemapEntry{};
        } else if (tag.name == QLatin1String("param") && inSitemapObject && open) {
            const QString name = tag.attributes.value(QStringLiteral("name")).toLower();
            const QString value = tag.attributes.value(QStringLiteral("value"));
            // An index keyword may list several topics; the first one is the one shown.
            if (name == QLatin1String("name") && open->name.isEmpty())
                open->name = value;
            else if (name == QLatin1String("local") && open->local.isEmpty())
                open->local = value;
        } else if (tag.name == QLatin1String("/object")) {
            // The entry is added only here, once its parameters are complete. One without a name
            // is dropped, so a <UL> that follows it nests under the entry before.
            if (inSitemapObject && open && !open->name.isEmpty())
                current->append(*open);
            open.reset();
            inSitemapObject = false;
        }
    }
    return root;
}

// Takes ownership of `handle` and of the temporary file it reads. readSystem() already uses
// m_handle, so it has to come after the initialisers.
ChmFile::ChmFile(chmFile *handle, std::unique_ptr<QTemporaryFile> copy, const QString &path)
    : m_handle(handle)
    , m_copy(std::move(copy))
    , m_path(path)
{
    readSystem();
}

ChmFile::~ChmFile()
{
    // The destructor's body runs before the members are destroyed, so chmlib lets go of the
    // temporary file before QTemporaryFile removes it.
    chm_close(m_handle);
}

std::unique_ptr<ChmFile> ChmFile::open(const QString &path, const QByteArray &sha256)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kMaxFileSize)
        return nullptr;
    QFile file(info.absoluteFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    // One byte more than the limit is asked for, so that a file that grew since the size test
    // above is refused instead of being cut at 32 MiB.
    const QByteArray bytes = file.read(kMaxFileSize + 1);
    if (bytes.size() > kMaxFileSize)
        return nullptr;
    // `sha256` is the raw 32-byte digest, not its hexadecimal text.
    if (!sha256.isEmpty() && QCryptographicHash::hash(bytes, QCryptographicHash::Sha256) != sha256)
        return nullptr;
    return fromBytes(bytes, info.absoluteFilePath());
}

std::unique_ptr<ChmFile> ChmFile::fromBytes(const QByteArray &bytes, const QString &path)
{
    // The size is tested here as well because callers may come with bytes of their own, without
    // open().
    if (bytes.size() > kMaxFileSize || !ChmStructure::isSound(bytes))
        return nullptr;
    // chmlib reads from a file: a private copy of the bytes just checked, which nothing else writes.
    auto copy = std::make_unique<QTemporaryFile>();
    // chm_open() opens the copy by name, so bytes still in Qt's buffer have to reach the file
    // first. A short write, as on a full disk, ends here.
    if (!copy->open() || copy->write(bytes) != bytes.size() || !copy->flush())
        return nullptr;
    chmFile *handle = chm_open(systemFileName(copy->fileName()).constData());
    if (!handle)
        return nullptr;
    // The constructor is private and so out of reach of std::make_unique.
    return std::unique_ptr<ChmFile>(new ChmFile(handle, std::move(copy), path));
}

// "ms-its:file.chm::a\b.htm#part" gives "/a/b.htm", and an empty value gives "/". As '#' starts a
// fragment, "/#SYSTEM" would shrink to "/" too, which is why readSystem() calls readObject()
// directly.
QString ChmFile::objectPath(const QString &local)
{
    QString path = local.trimmed();
    if (const qsizetype sep = path.indexOf(QLatin1String("::")); sep >= 0)
        path = path.mid(sep + 2);
    if (const qsizetype hash = path.indexOf(u'#'); hash >= 0)
        path.truncate(hash);
    path.replace(u'\\', u'/');
    if (!path.startsWith(u'/'))
        path.prepend(u'/');
    return path;
}

bool ChmFile::contains(const QString &name) const
{
    chmUnitInfo unit{};
    return chm_resolve_object(m_handle, objectPath(name).toUtf8().constData(), &unit) == CHM_RESOLVE_SUCCESS;
}

std::optional<QByteArray> ChmFile::read(const QString &name) const
{
    return readObject(objectPath(name).toUtf8());
}

std::optional<QByteArray> ChmFile::readObject(const QByteArray &path) const
{
    chmUnitInfo unit{};
    if (chm_resolve_object(m_handle, path.constData(), &unit) != CHM_RESOLVE_SUCCESS)
        return std::nullopt;
    // No object of a help file comes near this size; a larger length means a damaged directory.
    constexpr LONGUINT64 kLimit = 64u * 1024u * 1024u;
    if (unit.length > kLimit)
        return std::nullopt;
    QByteArray data(static_cast<qsizetype>(unit.length), '\0'); // never show memory nothing wrote
    // An empty object is a result without bytes, distinct from the nullopt of an object that
    // cannot be read.
    if (unit.length == 0)
        return data;
    const LONGINT64 got = chm_retrieve_object(m_handle, &unit, reinterpret_cast<unsigned char *>(data.data()), 0,
                                              static_cast<LONGINT64>(unit.length));
    // A partial read counts as a failure, so callers never get an object whose tail is only the
    // zeros it was filled with.
    if (got != static_cast<LONGINT64>(unit.length))
        return std::nullopt;
    return data;
}

QStringList ChmFile::files() const
{
    QStringList names;
    // chmlib takes a plain C function, so the lambda captures nothing and gets the list through
    // `context`.
    auto collect = [](chmFile *, chmUnitInfo *unit, void *context) -> int {
        const QString path = QString::fromUtf8(unit->path);
        if (!path.endsWith(u'/'))
            static_cast<QStringList *>(context)->append(path);
        return CHM_ENUMERATOR_CONTINUE;
    };
    chm_enumerate(m_handle, CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_FILES, collect, &names);
    return names;
}

void ChmFile::readSystem()
{
    // #SYSTEM: a version number, then records of a 16-bit code, a 16-bit length and the data.
    const std::optional<QByteArray> system = readObject(QByteArrayLiteral("/#SYSTEM"));
    if (!system)
        return;
    const QByteArray &data = *system;
    // Little-endian: the bytes 2C 01 give 0x012C, which is 300. The caller makes sure that `at` +
    // 1 is inside the data.
    auto word = [&data](qsizetype at) {
        return static_cast<int>(static_cast<unsigned char>(data.at(at)))
               | static_cast<int>(static_cast<unsigned char>(data.at(at + 1))) << 8;
    };
    // Starts after the 4-byte version number. A record of 03 00 05 00, then "Aide" and a NUL, sets
    // the title to "Aide" and moves on by 9 bytes.
    qsizetype pos = 4;
    while (pos + 4 <= data.size()) {
        const int code = word(pos);
        const int length = word(pos + 2);
        pos += 4;
        // A record that claims more bytes than are left ends the reading; values already found are
        // kept.
        if (pos + length > data.size())
            break;
        QByteArray value = data.mid(pos, length);
        if (const qsizetype nul = value.indexOf('\0'); nul >= 0)
            value.truncate(nul);
        switch (code) {
        case 0: m_contentsFile = decodeBytes(value); break;
        case 1: m_indexFile = decodeBytes(value); break;
        case 2: m_defaultTopic = decodeBytes(value); break;
        case 3: m_title = decodeBytes(value); break;
        default: break;
        }
        pos += length;
    }
}

// `name` comes from #SYSTEM and may be empty or name an object the file does not hold; both cases
// fall back on the suffix. When that finds nothing either, the list is empty.
QList<SitemapEntry> ChmFile::sitemap(const QString &name, const QString &suffix) const
{
    QString object = name;
    if (object.isEmpty() || !contains(object)) {
        // Without a #SYSTEM record, the first file with the right suffix is the sitemap.
        object.clear();
        for (const QString &file : files()) {
            if (file.endsWith(suffix, Qt::CaseInsensitive)) {
                object = file;
                break;
            }
        }
    }
    if (object.isEmpty())
        return {};
    const std::optional<QByteArray> bytes = read(object);
    return bytes ? parseSitemap(*bytes) : QList<SitemapEntry>{};
}

QList<SitemapEntry> ChmFile::contents() const
{
    return sitemap(m_contentsFile, QStringLiteral(".hhc"));
}

QList<SitemapEntry> ChmFile::index() const
{
    return sitemap(m_indexFile, QStringLiteral(".hhk"));
}

} // namespace Quilbran
