// Holds the program's single-instance lock in a process of its own, as a running instance would:
// prints "held" (or "refused" when another process holds it) and keeps it until its input closes.
#include "startup/SingleInstance.h"

#include <QCoreApplication>

#include <iostream>
#include <string>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Orvalen"));
    startup::SingleInstance instance;
    if (!instance.acquire()) {
        std::cout << "refused" << std::endl;
        return 2;
    }
    std::cout << "held" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    return 0;
}
