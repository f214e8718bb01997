// One libFuzzer target: QUARVEL_FUZZ_RUN names the reader it drives.
#include "fuzz/readers.h"
#include "scene/material.h"

#include <QCoreApplication>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The picture readers find their format plugins through the application.
    static QCoreApplication app(*argc, *argv);
    quarvel::LimitPictureMemory(); // as the program does
    qputenv("QT_LOGGING_RULES", "*.debug=false;*.warning=false");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quarvel::fuzz::QUARVEL_FUZZ_RUN(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
