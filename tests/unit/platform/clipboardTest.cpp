/*
 * Checks that GetClipboardText returns the text on the system clipboard, and an empty string when
 * the clipboard is cleared or holds only non-text data.
 */
#include "platform/clipboard.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

using namespace mivo;
using namespace Qt::StringLiterals;

TEST(Clipboard, ReadsTheTextOfTheClipboard)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    ASSERT_NE(clipboard, nullptr);

    clipboard->setText(u"xin chào 日本"_s, QClipboard::Clipboard);
    EXPECT_EQ(GetClipboardText(), u"xin chào 日本"_s);

    clipboard->clear(QClipboard::Clipboard);
    EXPECT_EQ(GetClipboardText(), u""_s);
}

TEST(Clipboard, NonTextContentGivesEmptyText)
{
    auto* data = new QMimeData;
    data->setData(u"application/x-mivo-test"_s, "payload");
    // setMimeData takes ownership of data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
    EXPECT_EQ(GetClipboardText(), u""_s);
    QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
}
