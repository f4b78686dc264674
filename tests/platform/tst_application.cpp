// An error escaping an event handler is shown and the program goes on.
#include "platform/application.h"
#include "platform/database.h"
#include "scriptedprompt.h"

#include <QPushButton>
#include <QTest>

class TstApplication : public QObject {
    Q_OBJECT

private slots:
    void handlerErrorIsShownAndTheProgramGoesOn();
};

void TstApplication::handlerErrorIsShownAndTheProgramGoesOn() {
    testing::PromptScope prompt;
    QPushButton button;
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&clicks] {
        if (++clicks == 1)
            throw platform::DbError(QStringLiteral("找不到数据库文件"));
    });
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(prompt->texts(), QStringList{QStringLiteral("找不到数据库文件")});
    QCOMPARE(prompt->messages[0].kind, testing::PromptMessage::Error);
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(clicks, 2);
}

int main(int argc, char** argv) {
    platform::Application app(argc, argv);
    TstApplication test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_application.moc"
