/*
 * Renders a PDF deck to PNG pictures and HTML pages in a new folder. run() checks the deck, then
 * starts workers that take page numbers from an atomic counter, read one page at a time under a
 * mutex, save its picture and put its size and words into a map. The calling thread takes those
 * entries in page order, lays out the text, writes the HTML and reports progress. An error or a
 * cancel stops the workers, which are joined before the folder is removed. All threads share one
 * Drawing that lives on the stack of run().
 */
#include "DeckImport.h"

#include "Cp1252.h"
#include "ProjectPage.h"
#include "SlideLayout.h"
#include "SlidePage.h"
#include "StoredText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QThread>

#include <poppler-qt6.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// CSS pixels per PDF point.
constexpr qreal CssPerPoint = 96.0 / 72.0;
// Pictures are drawn at twice the slide's CSS size, and so that the slide fills
// a 1920x1080 screen; never longer than this on a side.
constexpr int LongestPicture = 4096;
// Longest wait for a page before onProgress is called again, so that a slow page does not hold up
// a cancel.
constexpr int PageProgressMs = 100;

// The same name serves every slide, because each picture lies in its slide's own companion folder.
const QString pictureName = QStringLiteral("slide.png");

// One page drawn, as a worker hands it over.
struct DrawnPage
{
    QSizeF size; // CSS pixels
    QList<SlideLayout::Word> words;
};

// What the workers share with the caller's thread.
struct Drawing
{
    QString folder;
    // Names without extension, filled before the workers start and only read afterwards, so they
    // need no lock.
    QStringList names;
    // Each fetch and increment is atomic, so no two workers draw the same page. It runs past the
    // last index, which ends the workers.
    std::atomic<int> next {0};
    std::atomic<bool> stop {false};
    // Guards pages, error and running.
    std::mutex lock;
    // Held while Poppler reads a page.
    std::mutex reading;
    std::condition_variable drawn;
    // Keyed by index from 0, because workers finish out of order; the caller removes each entry as
    // it writes that page.
    std::map<int, DrawnPage> pages;
    QString error;
    // Workers not yet ended. At 0 with the awaited page absent, the caller knows that it will not
    // come.
    int running = 0;

    // Keeps the first message when several workers fail, makes the others stop before their next
    // page and wakes the caller.
    void fail(const QString &message)
    {
        const std::lock_guard<std::mutex> locked(lock);
        if (error.isEmpty())
            error = message;
        stop = true;
        drawn.notify_all();
    }
};

void quietPoppler()
{
    // Poppler tells of every flaw of a damaged file on standard error; we tell the user.
    Poppler::setDebugErrorFunction([](const QString &, const QVariant &) {}, QVariant());
}

// The one password is tried as owner and as user password, so either opens the deck. A deck that
// stays locked is still returned non-null, so callers must test isLocked().
std::unique_ptr<Poppler::Document> openDeck(const QByteArray &data, const QString &password)
{
    std::unique_ptr<Poppler::Document> deck
        = Poppler::Document::loadFromData(data, password.toUtf8(), password.toUtf8());
    if (deck) {
        deck->setRenderHint(Poppler::Document::Antialiasing);
        deck->setRenderHint(Poppler::Document::TextAntialiasing);
    }
    return deck;
}

// Picture pixels per CSS pixel; neither side may be zero. A 480x270 slide gets 4 and fills
// 1920x1080. A 3000x1000 one starts at 2, but 6000 is over the limit, so the scale falls to about
// 1.37 and the longer side to 4096.
qreal pictureScale(QSizeF css)
{
    qreal scale = qMax(2.0, qMin(1920.0 / css.width(), 1080.0 / css.height()));
    const qreal longest = qMax(css.width(), css.height()) * scale;
    if (longest > LongestPicture)
        scale *= LongestPicture / longest;
    return scale;
}

// Control characters and ligatures are not the text read aloud.
QString plainWord(const QString &text)
{
    QString word = text.normalized(QString::NormalizationForm_KC);
    // The soft hyphen counts as a format character, not a control character, so it has to be named
    // here.
    word.removeIf([](QChar c) { return c.category() == QChar::Other_Control || c == u'\u00AD'; });
    return word.trimmed();
}

// Reads a page: its picture, size and words; false with a message when it is
// damaged. Called with the deck's lock held.
bool readPage(Poppler::Document *deck, int index, QImage *picture, DrawnPage *drawn, QString *error)
{
    const std::unique_ptr<Poppler::Page> page = deck->page(index);
    const QSizeF points = page ? page->pageSizeF() : QSizeF();
    // The test for an empty size also keeps pictureScale() from dividing by zero.
    if (!page || points.isEmpty()) {
        *error = DeckImport::tr("Slide %1 of the deck is damaged.").arg(index + 1);
        return false;
    }
    drawn->size = points * CssPerPoint;
    // At scale 2 this is 192 dpi, so a page 720 points wide, 960 CSS pixels, becomes 1920 pixels
    // wide.
    const qreal dpi = 72.0 * CssPerPoint * pictureScale(drawn->size);
    *picture = page->renderToImage(dpi, dpi);
    if (picture->isNull()) {
        *error = DeckImport::tr("Slide %1 of the deck could not be drawn.").arg(index + 1);
        return false;
    }
    for (const std::unique_ptr<Poppler::TextBox> &box : page->textList()) {
        const QString text = plainWord(box->text());
        if (!text.isEmpty()) {
            const QRectF r = box->boundingBox();
            drawn->words.append({text, QRectF(r.topLeft() * CssPerPoint, r.size() * CssPerPoint),
                box->nextWord() == nullptr});
        } else if (!box->nextWord() && !drawn->words.isEmpty()) {
            // The dropped word was the last of its line, so the last word kept takes over the end
            // mark; otherwise the next line would run on into this one.
            drawn->words.last().endsLine = true;
        }
    }
    return true;
}

// Poppler is not safe to use from two threads at once, not even on two
// documents (it makes shared colour profiles on first use), so pages are read
// one at a time; their pictures are saved side by side, which is most of the work.
void drawPages(Drawing *work, Poppler::Document *deck)
{
    const int count = work->names.size();
    for (int index = work->next++; index < count && !work->stop; index = work->next++) {
        QImage picture;
        DrawnPage drawn;
        QString error;
        bool read = false;
        {
            // The lock ends with this block, so saving the PNG below does not hold up another
            // worker's reading.
            const std::lock_guard<std::mutex> reading(work->reading);
            read = readPage(deck, index, &picture, &drawn, &error);
        }
        if (!read) {
            work->fail(error);
            return;
        }
        const QString name = work->names.at(index);
        const QString companion = work->folder + u'/' + name + QStringLiteral("_files");
        QImageWriter writer(companion + u'/' + pictureName, "png");
        if (!QDir().mkpath(companion) || !writer.write(picture)) {
            work->fail(DeckImport::tr("The picture of slide %1 could not be saved: %2.")
                           .arg(index + 1)
                           .arg(writer.errorString()));
            return;
        }
        // The page is handed over only once its picture is on disk, so no HTML page is written
        // before its picture.
        const std::lock_guard<std::mutex> locked(work->lock);
        work->pages.emplace(index, std::move(drawn));
        work->drawn.notify_all();
    }
}

bool writePage(const QString &path, const QByteArray &html, QString *error)
{
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write
    // leaves no half page under the final name.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(html) == html.size() && file.commit())
        return true;
    *error = DeckImport::tr("The slide page \"%1\" could not be saved: %2.")
                 .arg(QDir::toNativeSeparators(path), file.errorString());
    return false;
}

} // namespace

bool DeckImport::isDeck(const QString &path)
{
    // Only the suffix counts, in any case, so "Talk.PDF" passes; run() judges the content.
    return QFileInfo(path).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0;
}

QList<int> DeckImport::silentSlides() const
{
    // Slides are stored in page order, so the numbers rise, which silentNotice() needs to find
    // runs.
    QList<int> numbers;
    for (const Slide &slide : m_slides) {
        if (!slide.hasText)
            numbers.append(slide.number);
    }
    return numbers;
}

QString DeckImport::silentNotice(const QList<int> &numbers)
{
    if (numbers.isEmpty())
        return QString();
    if (numbers.size() == 1)
        return tr("Slide %1 has no text to read").arg(numbers.constFirst());
    // Runs of three or more are given as ranges: "Slides 1 to 40 and 52".
    QStringList parts;
    for (qsizetype i = 0; i < numbers.size();) {
        qsizetype end = i;
        while (end + 1 < numbers.size() && numbers.at(end + 1) == numbers.at(end) + 1)
            ++end;
        // Two neighbours are listed singly: 3, 4, 5, 8 and 9 give "3 to 5, 8 and 9".
        if (end - i >= 2) {
            parts.append(tr("%1 to %2").arg(numbers.at(i)).arg(numbers.at(end)));
        } else {
            for (qsizetype k = i; k <= end; ++k)
                parts.append(QString::number(numbers.at(k)));
        }
        i = end + 1;
    }
    // There are at least two numbers here, so parts is not empty.
    const QString last = parts.takeLast();
    const QString list
        = parts.isEmpty() ? last : parts.join(QStringLiteral(", ")) + tr(" and ") + last;
    return tr("Slides %1 have no text to read").arg(list);
}

QString DeckImport::titleFor(const QString &heading, int number)
{
    const QString fallback = tr("Slide %1").arg(number);
    QString title = heading.simplified();
    if (title.isEmpty() || !Cp1252::unencodable(title).isEmpty())
        return fallback;
    const int record = ProjectRecord::pageTitle(0);
    while (!StoredText::problem(record, title).isEmpty()) {
        // The search starts before the last character, so a title of two or more characters
        // shrinks on each pass and an ellipsis from the pass before is dropped. "Alpha Beta Gamma"
        // becomes "Alpha Beta…", then "Alpha…", and with no space left "Alph…".
        const qsizetype space = title.lastIndexOf(u' ', title.size() - 2);
        title = (space > 0 ? title.left(space) : title.chopped(2)) + QChar(0x2026);
    }
    return title;
}

QString DeckImport::namePrefix(const QString &deckPath, int slides, const QStringList &taken)
{
    // Plain letters only: the name must fit a project's record and a web address alike.
    QString base = QFileInfo(deckPath).completeBaseName();
    // Each run of other characters becomes one hyphen: "Q3 (final)" gives "Q3-final-", and the
    // hyphen at the end goes below. Trimming follows the cut to 40, which can itself leave a
    // hyphen at the end.
    base.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]+")), QStringLiteral("-"));
    base = base.left(40);
    while (base.startsWith(u'-'))
        base.remove(0, 1);
    while (base.endsWith(u'-'))
        base.chop(1);
    if (base.isEmpty())
        base = QStringLiteral("Slides");
    // Must agree with the digits in run(), or the clash test would look for names of another
    // length.
    const int digits = qMax(2, int(QString::number(slides).size()));
    const auto clashes = [&](const QString &prefix) {
        for (const QString &name : taken) {
            // Our names are "<prefix>-<digits>.htm".
            if (name.startsWith(prefix + u'-') && name.endsWith(QLatin1String(".htm"))) {
                // "Talk-07.htm" with the prefix "Talk" leaves "07". "Talk-2-07.htm" leaves "2-07",
                // which is no number and so no clash.
                const QString middle = name.mid(prefix.size() + 1).chopped(4);
                bool number = false;
                middle.toInt(&number);
                if (number && middle.size() == digits)
                    return true;
            }
        }
        return false;
    };
    QString prefix = base;
    // Tries "Talk", then "Talk-2", "Talk-3" and so on until no listed name clashes.
    for (int n = 2; clashes(prefix); ++n)
        prefix = base + u'-' + QString::number(n);
    return prefix;
}

DeckImport::Status DeckImport::run(const QString &deckPath, const QString &folder, QString *error)
{
    // Results of an earlier run are dropped first, so the object can be used again, for example
    // with a password set after NeedsPassword.
    m_slides.clear();
    m_deckTitle.clear();
    quietPoppler();
    const QString shown = QDir::toNativeSeparators(deckPath);
    QFile file(deckPath);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = tr("The deck \"%1\" could not be read: %2.").arg(shown, file.errorString());
        return Status::Failed;
    }
    const QByteArray data = file.readAll();
    file.close();
    const std::unique_ptr<Poppler::Document> deck = openDeck(data, password);
    if (!deck) {
        *error = tr("\"%1\" is not a PDF document, or it is damaged.").arg(shown);
        return Status::Failed;
    }
    if (deck->isLocked()) {
        if (password.isEmpty()) {
            *error = tr("The deck \"%1\" is protected by a password.").arg(shown);
            return Status::NeedsPassword;
        }
        *error = tr("The password of \"%1\" is not right.").arg(shown);
        return Status::WrongPassword;
    }
    const int count = deck->numPages();
    if (count <= 0) {
        *error = tr("\"%1\" has no pages, or it is damaged.").arg(shown);
        return Status::Failed;
    }
    m_deckTitle = deck->info(QStringLiteral("Title")).simplified();
    Drawing work;

    // An existing folder is refused because a failed or cancelled run removes the whole folder,
    // which must hold nothing but this run's output.
    if (QFileInfo::exists(folder) || !QDir().mkpath(folder)) {
        *error = tr("The folder \"%1\" for the slides could not be made.")
                     .arg(QDir::toNativeSeparators(folder));
        return Status::Failed;
    }
    work.folder = folder;
    const QString prefix = namePrefix(deckPath, count, takenFileNames);
    const int digits = qMax(2, int(QString::number(count).size()));
    for (int n = 1; n <= count; ++n)
        work.names.append(
            prefix + u'-' + QStringLiteral("%1").arg(n, digits, 10, QLatin1Char('0')));

    // Never more workers than pages, and at most 8: 3 pages on 16 cores get 3.
    const int threads = qBound(1, QThread::idealThreadCount(), qMin(8, count));
    // Set before the first thread starts, since a worker that ends at once already counts it down.
    work.running = threads;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&work, &deck] {
            drawPages(&work, deck.get());
            const std::lock_guard<std::mutex> locked(work.lock);
            --work.running;
            work.drawn.notify_all();
        });
    }

    // Pages are written here, in order, as they come; the text is measured on this thread.
    const SlidePage writer;
    QString failure;
    bool cancelled = false;
    int written = 0;
    while (written < count) {
        std::optional<DrawnPage> page;
        {
            std::unique_lock<std::mutex> locked(work.lock);
            // The map is searched before the error is looked at; written is the index of the next
            // page due.
            const auto found = work.pages.find(written);
            if (found != work.pages.end()) {
                page = std::move(found->second);
                work.pages.erase(found);
            } else if (work.running == 0 || !work.error.isEmpty()) {
                failure = work.error;
                break;
            } else {
                // Waiting releases the lock so that workers can deliver. After a wake-up or a
                // timeout, page is still empty, progress is reported and the map is searched
                // again.
                work.drawn.wait_for(locked, std::chrono::milliseconds(PageProgressMs));
            }
        }
        if (page) {
            const int number = written + 1;
            const SlideText text = SlideLayout::arrange(page->words);
            const QString title = titleFor(SlideLayout::heading(text, page->size.height()), number);
            const QString name = work.names.at(written);
            const QString path = folder + u'/' + name + QStringLiteral(".htm");
            if (!writePage(path,
                    writer.html(
                        title, page->size, name + QStringLiteral("_files/") + pictureName, text),
                    &failure))
                break;
            m_slides.append({number, title, path, name + QStringLiteral(".htm"), !text.isEmpty()});
            ++written;
        }
        // Called without the lock, on the thread that called run().
        if (onProgress && !onProgress(written, count)) {
            cancelled = true;
            break;
        }
    }
    // Workers finish the page in hand and then end. They must be joined before work and deck go
    // out of scope, and before the folder is removed, as they may still be saving into it.
    work.stop = true;
    for (std::thread &worker : workers)
        worker.join();
    if (failure.isEmpty() && !cancelled && written < count)
        failure = tr("The slides of \"%1\" could not be made.").arg(shown);
    // Only the count decides, so a cancel returned for the last slide still ends in Done.
    if (written == count)
        return Status::Done;
    m_slides.clear();
    QDir(folder).removeRecursively();
    // A cancel leaves error untouched.
    if (cancelled)
        return Status::Cancelled;
    *error = failure;
    return Status::Failed;
}
