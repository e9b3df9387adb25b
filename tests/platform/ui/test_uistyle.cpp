#include "platform/ui/uistyle.h"
#include "support/liveheap.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

class ProgramStyleTest : public ::testing::Test {
protected:
    void SetUp() override { uistyle::install(); }
};

// A small form as the windows build theirs: a pale yellow panel (a colour
// of its own, as the form kit gives) with a button and its icon, a list with
// its header and scroll bar, and a drop-down list.
std::unique_ptr<QWidget> colouredForm() {
    auto form = std::make_unique<QWidget>();
    QPalette yellow = form->palette();
    yellow.setColor(QPalette::Window, QColor(255, 255, 192));
    form->setPalette(yellow);
    form->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(form.get());
    auto *button = new QPushButton(QStringLiteral("Speichern"));
    button->setIcon(form->style()->standardIcon(QStyle::SP_DialogSaveButton));
    button->setIconSize(QSize(48, 48));
    layout->addWidget(button);
    auto *list = new QTreeWidget;
    list->setHeaderLabels({QStringLiteral("Kennzeichen"), QStringLiteral("Nr")});
    for (int i = 0; i < 60; ++i)
        list->addTopLevelItem(new QTreeWidgetItem({QStringLiteral("HH-ZT %1").arg(i)}));
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(list);
    auto *pool = new QComboBox;
    pool->addItems({QStringLiteral("Gesamt"), QStringLiteral("Miete")});
    layout->addWidget(pool);
    form->resize(420, 320);
    return form;
}

// The pictures the style draws of a form are cached by Qt; a form made
// anew with the same colours and icons finds them there. Each form drew
// about 200 kB of pictures the cache kept; what is left is a few kB of Qt's
// own bookkeeping.
TEST_F(ProgramStyleTest, AFormMadeAgainKeepsNothingOfItsPictures) {
    for (int first = 0; first < 3; ++first)
        colouredForm()->grab();
    const std::size_t before = liveHeapBytes();
    for (int again = 0; again < 10; ++again)
        colouredForm()->grab();
    EXPECT_LT(liveHeapBytes(), before + 100 * 1024);
}

TEST_F(ProgramStyleTest, EachCallGetsAnIconOfItsOwnWithTheSamePictures) {
    QStyle *style = QApplication::style();
    QIcon used = style->standardIcon(QStyle::SP_DialogApplyButton);
    // Asked for the small size, then a toolbar's: Qt's icons of files then
    // answer the small size with another picture than a fresh icon does.
    used.pixmap(16);
    used.pixmap(24);
    const QIcon fresh = style->standardIcon(QStyle::SP_DialogApplyButton);
    EXPECT_NE(used.cacheKey(), fresh.cacheKey());
    for (const int size : {16, 24, 32})
        EXPECT_EQ(used.pixmap(size).toImage(), fresh.pixmap(size).toImage()) << size;
    EXPECT_FALSE(fresh.pixmap(16).isNull());
    EXPECT_NE(fresh.pixmap(16).toImage(),
              style->standardIcon(QStyle::SP_DialogCancelButton).pixmap(16).toImage());
}

TEST_F(ProgramStyleTest, ColouredControlsLookAsThePlatformStyleDrawsThem) {
    auto *program = qobject_cast<QProxyStyle *>(QApplication::style());
    ASSERT_NE(program, nullptr);
    std::unique_ptr<QStyle> platform(QStyleFactory::create(program->baseStyle()->name()));
    ASSERT_NE(platform, nullptr);
    QPushButton button(QStringLiteral("Fahrzeug speichern"));
    QPalette green = button.palette();
    green.setColor(QPalette::Button, QColor(0, 255, 0));
    button.setPalette(green);
    button.resize(160, 30);
    const QImage ours = button.grab().toImage();
    button.setStyle(platform.get());
    EXPECT_EQ(ours, button.grab().toImage());
    button.setStyle(nullptr);

    // An option with a palette of the same colours is drawn with the one
    // shared palette, and has its own back afterwards.
    QImage canvas(160, 30, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&canvas);
    QStyleOptionButton option;
    option.initFrom(&button);
    option.rect = canvas.rect();
    option.text = button.text();
    option.palette = QPalette(button.palette());
    option.palette.setColor(QPalette::Button, QColor(0, 255, 1));
    option.palette.setColor(QPalette::Button, QColor(0, 255, 0));
    const qint64 own = option.palette.cacheKey();
    ASSERT_NE(own, button.palette().cacheKey());
    QApplication::style()->drawControl(QStyle::CE_PushButton, &option, &painter, &button);
    EXPECT_EQ(option.palette.cacheKey(), own);
    EXPECT_EQ(option.palette.color(QPalette::Button), QColor(0, 255, 0));
}

} // namespace
