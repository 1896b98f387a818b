#pragma once

#include "WebEngineSetup.h"

#include <QApplication>
#include <QTest>

// QTEST_MAIN, with the page view's engine prepared before the application exists.
#define ORVANTA_TEST_MAIN(TestClass)                                                               \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        WebEngineSetup::prepare();                                                                 \
        QApplication app(argc, argv);                                                              \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestClass tc;                                                                              \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }
