#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

// A folder that stands on a disk of its own while the object lives, for tests of what a full or a
// read-only disk does to the programs: a small empty file system that fill() fills to the last
// byte, or the folder as it is, made read-only. Mounting takes the right to mount (root with
// that capability); without it problem() says why, and the test skips.
class MountedFolder {
public:
    enum class Kind { SmallAndEmpty, ReadOnly };

    MountedFolder(const QString& folder, Kind kind) : m_folder(QFile::encodeName(folder))
    {
        const char* path = m_folder.constData();
        if (kind == Kind::SmallAndEmpty) {
            m_mounted = ::mount("orvalen-test", path, "tmpfs", 0, "size=1m,mode=0700") == 0;
        } else {
            m_mounted = ::mount(path, path, nullptr, MS_BIND, nullptr) == 0
                        && ::mount(nullptr, path, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                                   nullptr)
                               == 0;
        }
        if (!m_mounted)
            m_problem = QStringLiteral("cannot mount a disk for the test: %1")
                            .arg(QString::fromLocal8Bit(std::strerror(errno)));
    }

    ~MountedFolder()
    {
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }

    MountedFolder(const MountedFolder&) = delete;
    MountedFolder& operator=(const MountedFolder&) = delete;

    bool mounted() const { return m_mounted; }
    QString problem() const { return m_problem; }

    // Takes every byte that is left: a file that grows until the disk is full.
    void fill() const
    {
        const int file =
            ::open((m_folder + "/filling").constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const std::vector<char> block(4096, 'x');
        while (file >= 0 && ::write(file, block.data(), block.size()) > 0) {
        }
        // The last bytes that a block no longer fits.
        while (file >= 0 && ::write(file, block.data(), 1) > 0) {
        }
        if (file >= 0)
            ::close(file);
    }

private:
    QByteArray m_folder;
    bool m_mounted = false;
    QString m_problem;
};

// A folder that takes no more writes once makeUnwritable() is called, in one of two ways: "full"
// (it stands on a small disk of its own from the start, which is then filled) or "read-only" (it
// is then made read-only as it is). problem() says why the test cannot have it, empty when it can.
class UnwritableFolder {
public:
    UnwritableFolder(const QString& folder, const QString& how) : m_folder(folder), m_how(how)
    {
        if (m_how == QLatin1String("full"))
            m_mount.emplace(m_folder, MountedFolder::Kind::SmallAndEmpty);
    }

    QString problem() const { return m_mount ? m_mount->problem() : QString(); }

    void makeUnwritable()
    {
        if (m_how == QLatin1String("full"))
            m_mount->fill();
        else
            m_mount.emplace(m_folder, MountedFolder::Kind::ReadOnly);
    }

private:
    QString m_folder;
    QString m_how;
    std::optional<MountedFolder> m_mount;
};
