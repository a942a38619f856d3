/*
 * Holds compile-time texts for the main window's constructor, which uses them as captions and as
 * the time client's first host. They point to string literals, so they need no set-up and no
 * release.
 */
#pragma once
// Texts and addresses that describe the program itself.
#include "resources/pictures.h"

// The text of the page "说明", line by line.
constexpr const char* AboutText = "Tembrel  0.01beta3\n"
                                  " \n"
                                  "看双语RM时，辅助切换左右声道的小工具。\n"
                                  "使用说明：\n"
                                  "\n"
                                  "  启动后任何时候要调整音量，可使用快捷键进行控制。\n"
                                  "  快捷键请见全局快捷键一栏。";

constexpr const char* WebPageUrl = "https://tembrel.example.net/";
constexpr const char* FeedbackAddress = "feedback@tembrel.example.net";
constexpr const char* FeedbackSubject = "关于tembrel的意见与建议";
constexpr const char* AuthorshipNotice = "© 2026 Tembrel 开发组  feedback@tembrel.example.net";
constexpr const char* AboutBoxTitle = "Tembrel 0.01beta";
constexpr const char* AboutBoxAuthorLine = "Tembrel 开发组 出品";
// Just the starting host: FlatSpeedButtonSyneClick overwrites it with the chosen server before it
// queries.
constexpr const char* DefaultTimeServer = "time.nist.gov";
