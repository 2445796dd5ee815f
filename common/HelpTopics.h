#pragma once
// The help topic of every screen: one table, topics spaced by 10 so that a variant of a
// screen can take its topic + 1. The help file holds one section per topic.
#include <QString>
#include <span>

struct HelpTopicRow {
    const char* screen; // the screen's name ("frmMain"); programs' screens may share one
    int topic;
    const char* title;
};

std::span<const HelpTopicRow> HelpTopicTable();
// The topic of a screen by its name; 0 when it has none.
int HelpTopicFor(const QString& screen);
