// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/PictureMaker.h"

#include "base/FileName.h"
#include "base/QuiroError.h"
#include "base/SystemError.h"
#include "output/BatchNames.h"
#include "output/SafeWrite.h"
#include "output/SizeTable.h"
#include "output/WordList.h"
#include "render/AvatarRenderer.h"
#include "render/RenderRequest.h"
#include "stage/PartFolder.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QMutex>
#include <QScopeGuard>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <optional>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace quiro {

namespace {

// Messages quote names and words as they came (a design's part names, a
// list's words): control characters are escaped, never sent to the terminal.
void complain(const QString &text)
{
    std::fprintf(stderr, "quiro-avatars : %s\n", printableText(text).toUtf8().constData());
}

// A renderer showing the avatar a request describes.
class AvatarMaker
{
public:
    explicit AvatarMaker(const RenderRequest &request) : m_request(request)
    {
        m_renderer.showDefaultAvatar();
    }

    // The request's sign and hand options, over the avatar as it is.
    void applySignAndHand()
    {
        for (int i = 0; i < 2; ++i)
            if (m_request.lines[size_t(i)])
                m_renderer.setSignLine(i, *m_request.lines[size_t(i)]);
        if (m_request.noSign)
            m_renderer.hideSignBoard();
        if (m_request.noHand)
            m_renderer.hideHand();
    }

    void openDesign(const QString &path) { m_renderer.showDesignFile(path); }
    void makeFromWord(const QString &word) { m_renderer.showWordAvatar(word); }

    // The picture file of the avatar, with the request's colours, size,
    // format and background: what the editor's save button writes.
    QByteArray picture()
    {
        for (const AvatarElementSpec &element : kAvatarElements)
            if (const std::optional<PartName> &part = m_request.parts[size_t(element.element)])
                m_renderer.setElementPart(element.element, *part);
        for (const AvatarElementSpec &element : kAvatarElements)
            if (const std::optional<QRgb> colour = m_request.colours[size_t(element.element)])
                m_renderer.setElementColour(element.element, QColor(*colour));
        // The request's animation, else the design's; in a format that
        // cannot move, the still picture.
        if (!m_request.animation.isEmpty()) {
            m_renderer.setAnimation(m_request.animation);
        } else if (!m_request.animation.moreLines[0].isEmpty() ||
                   !m_request.animation.moreLines[1].isEmpty()) {
            AnimationChoice withLines = m_renderer.animation();
            withLines.moreLines = m_request.animation.moreLines;
            m_renderer.setAnimation(withLines);
        }
        const AnimationChoice animation = m_renderer.animation();
        const bool animated = !animation.isEmpty() && isAnimatable(m_request.format);
        if (m_request.scalable() || animated)
            return m_renderer.scalableFile(m_request.scalableOptions(animated), m_request.format,
                                           m_request.quality,
                                           animated ? animation : AnimationChoice());
        return m_renderer.pictureFile(kFinalSizes[size_t(m_request.size)], m_request.format,
                                      m_request.transparent, m_request.quality);
    }

private:
    const RenderRequest &m_request;
    AvatarRenderer m_renderer;
};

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

// A bar on standard error, for a person watching a terminal; a plain count
// when the total is not known.
class Progress
{
public:
    explicit Progress(qsizetype total) : m_total(total), m_shown(::isatty(2) == 1) {}
    void show(qsizetype done)
    {
        if (!m_shown)
            return;
        if (m_total <= 0) {
            std::fprintf(stderr, "\r%lld", qint64(done));
        } else {
            constexpr int kWidth = 40;
            const int filled = int(std::min(done, m_total) * kWidth / m_total);
            std::fprintf(stderr, "\r[%s%s] %lld/%lld", QByteArray(filled, '#').constData(),
                         QByteArray(kWidth - filled, '.').constData(), qint64(done),
                         qint64(m_total));
        }
        std::fflush(stderr);
    }
    // Clears the bar's line, so that a message can take it.
    void clear()
    {
        if (m_shown)
            std::fprintf(stderr, "\r%*s\r", 60, "");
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
    std::optional<WordList> words;
    std::optional<OutputFolder> folder;
    try {
        words.emplace(request.wordsFile);
        folder.emplace(request.outputDir);
        folder->lockForBatch();
    } catch (const QuiroError &error) {
        complain(error.message());
        return 1;
    }

    // The index is written as the batch goes, in the list's order: a result
    // waits here only until every word before it is done.
    struct Result
    {
        QByteArray word; // as the list gives it: the picture's name comes from it
        QString text;
        QString error; // empty: the picture was written
    };
    QMutex wordsMutex;
    QString readError; // the list could not be read to its end (under wordsMutex)
    QMutex resultsMutex;
    std::map<qsizetype, Result> results;
    std::atomic<bool> stop{false};
    std::atomic<qsizetype> done{0};
    std::atomic<int> finished{0};
    QString startError; // the default avatar itself could not be made (under resultsMutex)

    auto nextWord = [&]() -> std::optional<WordList::Word> {
        const QMutexLocker lock(&wordsMutex);
        if (!readError.isEmpty())
            return std::nullopt;
        try {
            return words->next();
        } catch (const QuiroError &error) {
            readError = error.message();
        } catch (const std::bad_alloc &) {
            readError = QStringLiteral("Mémoire insuffisante.");
        }
        return std::nullopt;
    };

    auto work = [&] {
        const auto leaving = qScopeGuard([&finished] { ++finished; });
        std::optional<AvatarMaker> maker;
        try {
            maker.emplace(request);
            maker->applySignAndHand();
        } catch (const QuiroError &error) {
            const QMutexLocker lock(&resultsMutex);
            startError = error.message();
            stop = true; // nothing can be made: every thread stops
            return;
        }
        while (!stop) {
            std::optional<WordList::Word> next = nextWord();
            if (!next)
                break;
            Result result{std::move(next->bytes), std::move(next->text), {}};
            if (next->tooLong) {
                result.error = QStringLiteral("le mot dépasse %1 caractères.").arg(kMaxWordLength);
            } else {
                try {
                    maker->makeFromWord(result.text);
                    writeFileSafely(*folder, pictureNameForWord(result.word, request.format),
                                    maker->picture());
                } catch (const QuiroError &error) {
                    result.error = error.message();
                } catch (const std::bad_alloc &) {
                    result.error = QStringLiteral("Mémoire insuffisante.");
                }
            }
            {
                const QMutexLocker lock(&resultsMutex);
                results.emplace(next->number, std::move(result));
            }
            ++done;
        }
    };

    QElapsedTimer clock;
    clock.start();
    Progress progress(words->count());
    std::optional<SafeFileWriter> index;
    QString indexError;
    try {
        index.emplace(*folder, QStringLiteral("index.csv"));
        index->write("mot,fichier\n");
    } catch (const QuiroError &error) {
        index.reset();
        indexError = error.message();
    }
    qsizetype written = 0;
    qsizetype failures = 0;
    qsizetype nextInOrder = 0;
    // Takes the results that follow the last one written, in order: their
    // index lines, and their failures on standard error.
    auto writeResultsInOrder = [&] {
        std::vector<Result> ready;
        {
            const QMutexLocker lock(&resultsMutex);
            for (auto it = results.begin(); it != results.end() && it->first == nextInOrder;
                 it = results.erase(it), ++nextInOrder)
                ready.push_back(std::move(it->second));
        }
        for (const Result &result : ready) {
            if (!result.error.isEmpty()) {
                ++failures;
                progress.clear();
                complain(QStringLiteral("« %1 » : %2").arg(result.text.left(80), result.error));
                continue;
            }
            ++written;
            if (!index)
                continue;
            try {
                index->write(csvField(result.word) + ',' +
                             csvField(pictureNameForWord(result.word, request.format).toLatin1()) +
                             '\n');
            } catch (const QuiroError &error) {
                index.reset();
                indexError = error.message();
            }
        }
    };

    const int jobs = request.jobs > 0 ? request.jobs : std::max(1, QThread::idealThreadCount());
    std::vector<std::thread> threads;
    for (int j = 0; j < jobs; ++j)
        threads.emplace_back(work);
    while (finished < jobs) {
        writeResultsInOrder();
        progress.show(done);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    for (std::thread &t : threads)
        t.join();
    writeResultsInOrder();
    progress.show(done);
    progress.finish();
    if (!startError.isEmpty()) {
        complain(startError);
        return 1;
    }

    int status = failures == 0 ? 0 : 1;
    if (!readError.isEmpty()) {
        complain(readError);
        status = 1;
    }
    try {
        if (index)
            index->commit();
    } catch (const QuiroError &error) {
        indexError = error.message();
    }
    if (!indexError.isEmpty()) {
        complain(indexError);
        status = 1;
    }
    const double seconds = std::max(1, int(clock.elapsed())) / 1000.0;
    std::fprintf(stderr,
                 "quiro-avatars : %lld image(s) écrite(s) dans « %s » en %.2f s (%.0f par "
                 "seconde, %d tâche(s)), %lld échec(s).\n",
                 qint64(written), printableText(fullPath(request.outputDir)).toUtf8().constData(),
                 seconds, double(written) / seconds, jobs, qint64(failures));
    return status;
}

} // namespace

int makePictures(const RenderRequest &request)
{
    // A part asked for must be there before anything is made.
    for (const AvatarElementSpec &element : kAvatarElements)
        if (const std::optional<PartName> &part = request.parts[size_t(element.element)])
            if (!QFileInfo(resolvePartPath(partFilePath(*part))).isFile()) {
                complain(QStringLiteral("partie « %1 » introuvable pour --part (ni dans Faces/, "
                                        "ni dans vos parties, ni dans le dossier installé).")
                             .arg(part->text()));
                return 2;
            }
    return request.wordsFile.isEmpty() ? makeOnePicture(request) : makePicturesOfWords(request);
}

} // namespace quiro
