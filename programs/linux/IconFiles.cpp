// Writes the program's icon as PNG files, one folder per size: FOLDER/SIZE/dorvinex.png.

#include "backends/qt/AppIcon.h"

#include <QDir>
#include <QString>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: dorvinex_icon FOLDER SIZE...\n", stderr);
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        int side = std::atoi(argv[i]);
        QString folder = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/') + QString::number(side);
        if (side <= 0 || !QDir().mkpath(folder) ||
            !dorvinex::qt::clockIconImage(side).save(folder + QStringLiteral("/dorvinex.png"))) {
            std::fprintf(stderr, "dorvinex_icon: cannot write the %s pixel icon\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
