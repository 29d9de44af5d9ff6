// The help topics: which viewer shows each key, its title and its file, and
// whether closing it gives the caller its title band colour back.
#pragma once

#include <QString>

namespace quarn {

enum class HelpViewerKind { Large, Small, Database };

struct HelpTopic {
    const char* key;
    HelpViewerKind viewer;
    const char* title;
    const char* file;  // below the program directory
    bool restoresBand;
};

// The entry of the key (exact, case-sensitive), or null for an unknown key.
const HelpTopic* FindHelpTopic(const QString& key);

// The entry of the key among the topics of one viewer only.
const HelpTopic* FindHelpTopic(const QString& key, HelpViewerKind viewer);

// Every topic, in table order; count via HelpTopicCount().
const HelpTopic* HelpTopicTable();
int HelpTopicCount();

}  // namespace quarn
