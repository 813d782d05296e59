/*
 * Makes avatar pictures without a window, either a single one or one for each word of a list, and
 * returns 0 when everything was written and 1 when anything failed. Both ways go through a
 * headless editor that takes the request's options, renders the avatar and hands the bytes to a
 * safe file write. For a list, several threads each own an editor and claim words from a shared
 * counter, while the calling thread draws the progress bar. Once the threads are joined, it
 * reports the failures and writes an index of the pictures made.
 */
#include "app/PictureMaker.h"

#include "app/CommandLine.h"
#include "base/QuiroError.h"
#include "base/SystemError.h"
#include "editor/Editor.h"
#include "editor/HeadlessDesktop.h"
#include "output/BatchNames.h"
#include "output/ExportPicture.h"
#include "output/SafeWrite.h"
#include "output/SizeTable.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QScopeGuard>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <thread>
#include <unistd.h>
#include <vector>

namespace quiro {

namespace {

void complain(const QString &text)
{
    std::fprintf(stderr, "quiro-avatars : %s\n", text.toLocal8Bit().constData());
}

// An editor without a window, holding the avatar a request describes.
class AvatarMaker
{
public:
    // The request is kept by reference and must outlive this object. The editor is given the
    // desktop, so the desktop member has to stay declared before the editor: members are built in
    // that order and destroyed in reverse.
    explicit AvatarMaker(const RenderRequest &request) : m_request(request), m_editor(m_desktop)
    {
        m_editor.activate(); // the default avatar
    }

    // The request's sign and hand options, over the avatar as it is.
    void applySignAndHand()
    {
        // A line the request doesn't give is left as the avatar has it.
        for (int i = 0; i < 2; ++i)
            if (m_request.lines[size_t(i)])
                m_editor.setSignLine(i, *m_request.lines[size_t(i)]);
        // The editor offers a toggle, so visibility is tested first: toggling a sign that is
        // already hidden would bring it back. The hand below follows the same rule.
        if (m_request.noSign && m_editor.signBoard().visible())
            m_editor.toggleSignBoard();
        if (m_request.noHand && m_editor.layer(LayerId::Main).visible())
            m_editor.toggleHand();
    }

    void openDesign(const QString &path) { m_editor.openDesignFile(path); }
    void makeFromWord(const QString &word) { m_editor.makeAvatarFromWord(word); }

    // The picture file of the avatar, with the request's colours, size,
    // format and background: what the editor's save button writes.
    QByteArray picture()
    {
        // Colours are set again for each picture, while a batch thread applies the sign and hand
        // options just once, before its first word. Elements without a requested colour are left
        // alone.
        for (int e = 0; e < kAvatarElementCount; ++e)
            if (const std::optional<QRgb> colour = m_request.colours[size_t(e)])
                m_editor.setElementColour(e, QColor(*colour));
        // The snapshot carries alpha only when transparency is requested and the format is PNG or
        // GIF; any other format gets an opaque snapshot even if the request says transparent.
        const bool withAlpha = m_request.transparent && (m_request.format == ExportFormat::Png ||
                                                         m_request.format == ExportFormat::Gif);
        const QByteArray bytes =
            exportPicture(m_editor.snapshot(withAlpha), kFinalSizes[size_t(m_request.size)],
                          m_request.format, m_request.transparent);
        // Nobody undoes anything here: the history would only grow.
        m_editor.history().clear();
        return bytes;
    }

private:
    const RenderRequest &m_request;
    HeadlessDesktop m_desktop;
    Editor m_editor;
};

// A design wins over a word when both are given, and with neither the default avatar is drawn.
// Sign and hand options come after the avatar is chosen, so they act on the opened design or the
// word's avatar.
int makeOnePicture(const RenderRequest &request)
{
    try {
        AvatarMaker maker(request);
        if (!request.design.isEmpty())
            maker.openDesign(request.design);
        else if (request.word)
            maker.makeFromWord(*request.word);
        maker.applySignAndHand();
        writeFileSafely(request.output, maker.picture());
        return 0;
    } catch (const QuiroError &error) {
        complain(error.message());
    } catch (const std::bad_alloc &) {
        complain(QStringLiteral("Mémoire insuffisante."));
    }
    return 1;
}

// The words of a list: UTF-8, one a line; blank lines are skipped.
std::optional<QStringList> readWords(const QString &path)
{
    // An unreadable list gives nullopt, already reported; a list that opens but holds no words
    // gives an empty list, which isn't an error here.
    QFile file;
    const bool opened = path == QLatin1String("-")
                            ? file.open(stdin, QIODevice::ReadOnly)
                            : (file.setFileName(path), file.open(QIODevice::ReadOnly));
    if (!opened) {
        complain(QStringLiteral("Impossible d'ouvrir le fichier \"%1\". %2")
                     .arg(fullPath(path), systemReason(errno ? errno : ENOENT)));
        return std::nullopt;
    }
    QStringList words;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        QString word = line;
        // Lists with Windows line ends work too: "chat\r" becomes "chat", and a line holding only
        // "\r" becomes empty and is skipped. Spaces are kept, so a line of spaces counts as a
        // word.
        if (word.endsWith(u'\r'))
            word.chop(1);
        if (!word.isEmpty())
            words.append(word);
    }
    return words;
}

// A bar on standard error, for a person watching a terminal.
class Progress
{
public:
    // Descriptor 2 is standard error. When it is redirected to a file or a pipe, no bar is drawn.
    explicit Progress(qsizetype total) : m_total(total), m_shown(::isatty(2) == 1) {}
    void show(qsizetype done)
    {
        if (!m_shown || m_total == 0)
            return;
        constexpr int kWidth = 40;
        // With 25 of 200 done, 25 * 40 / 200 gives 5 '#' and 35 '.'. The test above keeps an empty
        // list from dividing by zero, and the leading "\r" redraws over the previous bar.
        const int filled = int(done * kWidth / m_total);
        std::fprintf(stderr, "\r[%s%s] %lld/%lld", QByteArray(filled, '#').constData(),
                     QByteArray(kWidth - filled, '.').constData(), qint64(done), qint64(m_total));
        std::fflush(stderr);
    }
    void finish()
    {
        if (m_shown)
            std::fputc('\n', stderr);
    }

private:
    qsizetype m_total;
    bool m_shown;
};

int makePicturesOfWords(const RenderRequest &request)
{
    const std::optional<QStringList> read = readWords(request.wordsFile);
    if (!read)
        return 1;
    const QStringList &words = *read;
    const QDir dir(request.outputDir);
    if (!QDir().mkpath(request.outputDir)) {
        complain(QStringLiteral("Impossible de créer le dossier \"%1\".").arg(fullPath(request.outputDir)));
        return 1;
    }

    struct Outcome
    {
        QString file;
        QString error;
    };
    // One slot per word, allocated before the threads start. The vector never grows afterwards and
    // each index goes to a single thread, so the slots need no lock.
    std::vector<Outcome> outcomes(size_t(words.size()));
    std::atomic<qsizetype> next{0};
    std::atomic<qsizetype> done{0};
    std::atomic<int> finished{0};
    QMutex startMutex;
    QString startError; // the default avatar itself could not be made

    auto work = [&] {
        // Counts this thread as gone on the early return as well as at the normal end. The waiting
        // loop below ends only when all the jobs are counted, so a missed count would keep it
        // running for ever.
        const auto leaving = qScopeGuard([&finished] { ++finished; });
        std::optional<AvatarMaker> maker;
        try {
            maker.emplace(request);
            maker->applySignAndHand();
        } catch (const QuiroError &error) {
            // Several threads can fail to start at the same time, so the shared text is written
            // under the lock; the last one written is reported.
            const QMutexLocker lock(&startMutex);
            startError = error.message();
            next = words.size(); // nothing can be made: every thread stops
            return;
        }
        // The atomic increment hands each index out once. With three words and two threads, the
        // indices 0, 1 and 2 are shared out, then each thread draws a number past the end and
        // leaves.
        for (qsizetype i = next++; i < words.size(); i = next++) {
            Outcome &outcome = outcomes[size_t(i)];
            const QString name = pictureNameForWord(words[i], request.format);
            try {
                maker->makeFromWord(words[i]);
                writeFileSafely(dir.filePath(name), maker->picture());
                outcome.file = name;
            } catch (const QuiroError &error) {
                // A failure stays with its word: the thread keeps its editor and goes on to the
                // next one.
                outcome.error = error.message();
            } catch (const std::bad_alloc &) {
                outcome.error = QStringLiteral("Mémoire insuffisante.");
            }
            // Failed words count too, so the bar still reaches the total.
            ++done;
        }
    };

    QElapsedTimer clock;
    clock.start();
    // A positive job count in the request is used as it stands; otherwise there is one thread per
    // processor core Qt reports, and at least one.
    const int jobs = request.jobs > 0 ? request.jobs : std::max(1, QThread::idealThreadCount());
    std::vector<std::thread> threads;
    for (int j = 0; j < jobs; ++j)
        threads.emplace_back(work);
    Progress progress(words.size());
    while (finished < jobs) {
        progress.show(done);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Joining comes before the outcomes and the start error are read, which is why the code below
    // reads them without a lock.
    for (std::thread &t : threads)
        t.join();
    progress.show(done);
    progress.finish();
    // Returns before the index is written, so an index.csv already in the folder stays as it was.
    if (!startError.isEmpty()) {
        complain(startError);
        return 1;
    }

    QString index = QStringLiteral("mot,fichier\n");
    qsizetype failures = 0;
    for (size_t i = 0; i < outcomes.size(); ++i) {
        if (!outcomes[i].error.isEmpty()) {
            ++failures;
            complain(QStringLiteral("« %1 » : %2").arg(words[qsizetype(i)].left(80), outcomes[i].error));
            continue;
        }
        // Rows follow the order of the list, whichever thread finished first, and failed words get
        // no row.
        index += csvField(words[qsizetype(i)]) + u',' + csvField(outcomes[i].file) + u'\n';
    }
    int status = failures == 0 ? 0 : 1;
    try {
        writeFileSafely(dir.filePath(QStringLiteral("index.csv")), index.toUtf8());
    } catch (const QuiroError &error) {
        complain(error.message());
        status = 1;
    }
    // The elapsed time is raised to at least 1 ms so that the rate never divides by zero. For
    // example, 20 pictures in 500 ms give 0.50 s and 40 per second.
    const double seconds = std::max(1, int(clock.elapsed())) / 1000.0;
    const qsizetype written = qsizetype(outcomes.size()) - failures;
    std::fprintf(stderr,
                 "quiro-avatars : %lld image(s) écrite(s) dans « %s » en %.2f s (%.0f par "
                 "seconde, %d tâche(s)), %lld échec(s).\n",
                 qint64(written), dir.absolutePath().toLocal8Bit().constData(), seconds,
                 double(written) / seconds, jobs, qint64(failures));
    return status;
}

} // namespace

// A word list takes precedence: when one is given, the request's single design or word isn't used.
int makePictures(const RenderRequest &request)
{
    return request.wordsFile.isEmpty() ? makeOnePicture(request) : makePicturesOfWords(request);
}

} // namespace quiro
