// The scripted console's own keyboard: keys handed over one at a time, keys
// held back for a number of looks at the keyboard, and keys from a function.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "script_console.h"

namespace {

// What a run of keyboard calls returned: 'l' for bioskey(1) and 'w' for
// bioskey(0), in turn, each answer as a number ("-" for the script's end).
std::vector<std::string> calls(const char* which) {
    std::vector<std::string> got;
    for (const char* p = which; *p; ++p) {
        try {
            got.push_back(std::to_string(bioskey(*p == 'l' ? 1 : 0)));
        } catch (const ScriptEnd&) {
            got.push_back("-");
        }
    }
    return got;
}

TEST(ScriptConsole, KeysAreHandedOverOneAtATime) {
    ScriptConsole sc;
    sc.keys({'a', 'b'});
    EXPECT_EQ(calls("llwlww"), (std::vector<std::string>{"97", "97", "97", "98", "98", "-"}));
}

TEST(ScriptConsole, AHeldKeyWaitsForItsLooks) {
    struct Case {
        const char* name;
        int polls;
        const char* which;
        std::vector<std::string> got;
    };
    const Case cases[] = {
        {"no looks to pass", 0, "lw", {"283", "283"}},
        {"three looks pass", 3, "lllllw", {"0", "0", "0", "283", "283", "283"}},
        {"a wait takes it at once", 100, "lw", {"0", "283"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptConsole sc;
        sc.after_polls(c.polls).keys({KEY_ESC});
        EXPECT_EQ(calls(c.which), c.got);
        EXPECT_EQ(sc.keys_left(), 0);
    }
}

TEST(ScriptConsole, AHeldKeyQueuesBehindAKeyNotTaken) {
    ScriptConsole sc;
    sc.keys({'x'}).after_polls(2).keys({KEY_ESC}).keys({'y'});
    // 'x' comes at the first look and stays; the Esc joins it after two more;
    // 'y' only once the queue is empty.
    EXPECT_EQ(calls("lllllwlww"),
              (std::vector<std::string>{"120", "120", "120", "120", "120", "120", "283", "283", "121"}));
}

TEST(ScriptConsole, FurtherKeysFromAFunction) {
    ScriptConsole sc;
    std::vector<bool> asked;
    sc.keys({'a'}).then([&](bool waiting) -> int {
        asked.push_back(waiting);
        if (asked.size() == 1) return 0;  // nothing yet at a look
        if (asked.size() == 2) return 'b';
        return -1;
    });
    EXPECT_EQ(calls("wlllww"), (std::vector<std::string>{"97", "0", "98", "98", "98", "-"}));
    EXPECT_EQ(asked, (std::vector<bool>{false, false, true}));
}

}  // namespace
