/*
 * Checks the bounded reader through its two entries, readSmallFile on real paths in a temporary
 * folder and readSmallStream on reading functions supplied here. Both answer with a SmallFile,
 * whose text holds the content on success and whose problem holds the reason on refusal. Qt Test
 * runs a slot once for each row of its _data partner. ChunkedStream counts what it gives away, so
 * reading too far shows up in the count.
 */
#include "TestMain.h"

#include "conditionsfile/SmallFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#endif

using conditionsfile::SmallFile;

namespace {

// The problem texts expected below spell this number out, so a change here has to reach them too.
constexpr std::size_t Limit = 16;

std::filesystem::path pathOf(const QString& file)
{
    return std::filesystem::path(file.toStdString());
}

void write(const QString& file, const QByteArray& content)
{
    // The destructor flushes and closes the file, so the caller reads the whole content once this
    // function has returned.
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    QCOMPARE(out.write(content), content.size());
}

// A stream that hands out `content` at most `chunk` bytes at a time, and counts what it handed.
struct ChunkedStream {
    std::string content;
    std::size_t chunk;
    std::size_t handed = 0;

    long long operator()(char* buffer, std::size_t size)
    {
        // The smallest bound wins: 11 bytes in chunks of 3 go out as 3, 3, 3 and 2 if the caller
        // offers enough room, then 0 marks the end. handed never passes the content's size, so the
        // subtraction cannot wrap.
        const std::size_t count = std::min({size, chunk, content.size() - handed});
        std::memcpy(buffer, content.data() + handed, count);
        handed += count;
        return static_cast<long long>(count);
    }
};

} // namespace

// The bounded reading of a file that a user names as input: only a regular file within the
// limit is read, and never more than one byte past it.
class TestSmallFile : public QObject {
    Q_OBJECT

private slots:
    void readsARegularFileWithinTheLimit_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("problem");
        QTest::newRow("empty") << QByteArray() << QString();
        QTest::newRow("small") << QByteArray("{\"version\": 1}") << QString();
        QTest::newRow("exactly the limit") << QByteArray(Limit, 'x') << QString();
        QTest::newRow("one byte more") << QByteArray(Limit + 1, 'x')
                                       << QStringLiteral("too large: more than 16 bytes");
    }

    void readsARegularFileWithinTheLimit()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, problem);
        const QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("conditions.json"));
        write(file, content);
        const SmallFile read = conditionsfile::readSmallFile(pathOf(file), Limit);
        QCOMPARE(QString::fromStdString(read.problem), problem);
        // A refused file gives no text at all, not its first 16 bytes.
        QCOMPARE(QByteArray::fromStdString(read.text), problem.isEmpty() ? content : QByteArray());
    }

    void refusesWhatIsNoRegularFile()
    {
        const QTemporaryDir folder;
        const SmallFile ofFolder = conditionsfile::readSmallFile(pathOf(folder.path()), Limit);
        QVERIFY(ofFolder.text.empty());
        QVERIFY(!ofFolder.problem.empty());
#ifndef _WIN32
        QCOMPARE(ofFolder.problem, std::string("cannot be read: Is a directory"));
        const SmallFile missing =
            conditionsfile::readSmallFile(pathOf(folder.filePath(QStringLiteral("gone"))), Limit);
        QCOMPARE(missing.problem, "cannot be read: " + std::string(std::strerror(ENOENT)));
        // A FIFO without a writer would wait for one for ever: it is refused unread.
        const QString fifo = folder.filePath(QStringLiteral("fifo"));
        // mkfifo is a system call wrapper that takes the name in the file system's 8-bit encoding,
        // hence encodeName.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QCOMPARE(conditionsfile::readSmallFile(pathOf(fifo), Limit).problem,
                 std::string("not a regular file"));
#endif
    }

    void readsAStreamToItsEndWithinTheLimit_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("chunk");
        QTest::addColumn<QString>("problem");
        QTest::newRow("nothing") << 0 << 4 << QString();
        QTest::newRow("in pieces") << 11 << 3 << QString();
        QTest::newRow("exactly the limit") << int(Limit) << 5 << QString();
        QTest::newRow("more, in one piece") << 1000 << 1000
                                            << QStringLiteral("too large: more than 16 bytes");
        // Two pieces make 14 bytes and a third full one would make 21, so the reader has to offer
        // less room to stay within 17.
        QTest::newRow("more, in pieces") << 1000 << 7
                                         << QStringLiteral("too large: more than 16 bytes");
    }

    void readsAStreamToItsEndWithinTheLimit()
    {
        QFETCH(int, size);
        QFETCH(int, chunk);
        QFETCH(QString, problem);
        ChunkedStream stream{std::string(std::size_t(size), 'x'), std::size_t(chunk)};
        const SmallFile read =
            conditionsfile::readSmallStream([&](char* buffer, std::size_t room) {
                // Captured by reference, so that handed can be checked afterwards; a copied stream
                // would keep its own count.
                return stream(buffer, room);
            }, Limit);
        QCOMPARE(QString::fromStdString(read.problem), problem);
        QCOMPARE(read.text, problem.isEmpty() ? stream.content : std::string());
        // Endless input is given up one byte past the limit.
        QVERIFY(stream.handed <= Limit + 1);
    }

    void streamThatFails()
    {
        const SmallFile read = conditionsfile::readSmallStream(
            [](char*, std::size_t) {
                // As with POSIX read, errno is set before the negative count is returned, and the
                // expected problem text comes from that errno.
                errno = EIO;
                return -1LL;
            },
            Limit);
        QVERIFY(read.text.empty());
        QCOMPARE(read.problem, "cannot be read: " + std::string(std::strerror(EIO)));
    }
};

// Q_OBJECT in a .cpp file needs moc's output included here, after the class.
ORVALEN_TEST_GUILESS_MAIN(TestSmallFile)
#include "tst_SmallFile.moc"
