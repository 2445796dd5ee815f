#pragma once
// The help topic of every screen: one table, topics spaced by 10 so that a variant of a
// screen can take its topic + 1. The help file holds one section per topic.
#include <QString>
#include <span>

struct HelpTopicRow {
    // The screen's name ("frmMain"). Where programs share a name, a program's own row is
    // "<program>:<screen>" ("pagewright:frmIntro"); the plain name serves the others.
    const char* screen;
    int topic;
    const char* title;
};

std::span<const HelpTopicRow> HelpTopicTable();
// The topic of a screen by its name: the program's own row when it has one, else the plain
// name's; 0 when there is none.
int HelpTopicFor(const QString& screen, const QString& program = {});
