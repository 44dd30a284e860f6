#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <QTest>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// The built orvalen program started as a shell starts it, so that a test can send it signals and
// hand it any standard output (a pipe whose reader has gone), and then see its status as the
// shell tells it: 128 + N for a process that signal N ended.
class StartedOrvalen {
public:
    // `standardOutput` is the descriptor the program writes its output to; its standard error
    // goes to `errorFile`; it reads `standardInput` where one is given, else this process's.
    StartedOrvalen(const QStringList& arguments, const QProcessEnvironment& environment,
                   int standardOutput, const QString& errorFile, int standardInput = -1)
        : m_errorFile(errorFile)
    {
        std::vector<std::string> texts{ORVALEN_PROGRAM};
        for (const QString& argument : arguments)
            texts.push_back(argument.toStdString());
        std::vector<std::string> variables;
        for (const QString& variable : environment.toStringList())
            variables.push_back(variable.toStdString());
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, standardOutput, STDOUT_FILENO);
        if (standardInput >= 0)
            posix_spawn_file_actions_adddup2(&actions, standardInput, STDIN_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO,
                                         QFile::encodeName(errorFile).constData(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // The shell's defaults: no signal blocked or ignored, whatever the test runner set.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t none;
        sigset_t all;
        sigemptyset(&none);
        sigfillset(&all);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setsigdefault(&attributes, &all);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        const std::vector<char*> argv = pointers(texts);
        const std::vector<char*> envp = pointers(variables);
        if (posix_spawn(&m_process, ORVALEN_PROGRAM, &actions, &attributes, argv.data(),
                        envp.data())
            != 0)
            m_process = -1;
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }

    ~StartedOrvalen()
    {
        if (m_process > 0 && !m_ended) {
            ::kill(m_process, SIGKILL);
            finish();
        }
    }

    StartedOrvalen(const StartedOrvalen&) = delete;
    StartedOrvalen& operator=(const StartedOrvalen&) = delete;

    bool started() const { return m_process > 0; }
    void signal(int number) const { ::kill(m_process, number); }

    // Waits for the end: the status as a shell tells it.
    int finish()
    {
        int status = 0;
        while (::waitpid(m_process, &status, 0) < 0 && errno == EINTR) {
        }
        m_ended = true;
        return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    }

    // The end, when it comes within `milliseconds`: the status as a shell tells it.
    std::optional<int> finishWithin(int milliseconds)
    {
        int status = 0;
        const bool ended = QTest::qWaitFor(
            [&] { return ::waitpid(m_process, &status, WNOHANG) == m_process; }, milliseconds);
        if (!ended)
            return std::nullopt;
        m_ended = true;
        return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    }

    // Whether the program has taken `signal` over with a handler of its own (what the system
    // tells of it), so that a signal sent now is the program's to answer.
    bool catches(int signal) const
    {
        QFile status(QStringLiteral("/proc/%1/status").arg(m_process));
        if (!status.open(QIODevice::ReadOnly))
            return false;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("SigCgt:"))
                return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1;
        }
        return false;
    }

    QString err() const
    {
        QFile file(m_errorFile);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    static std::vector<char*> pointers(std::vector<std::string>& texts)
    {
        std::vector<char*> result;
        for (std::string& text : texts)
            result.push_back(text.data());
        result.push_back(nullptr);
        return result;
    }

    pid_t m_process = -1;
    bool m_ended = false;
    QString m_errorFile;
};
