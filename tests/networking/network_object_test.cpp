/*
 * Checks how bags of typed, keyed values are merged, copied and turned into text, mostly by
 * comparing the text form with an exact string. That text is the main probe, so its section order,
 * key order and spacing are fixed here and a change to any of them breaks the merge cases too.
 * Merges copy the pointers of nested bags and arrays, so the tests change a shared part afterwards
 * and look through both holders. The last two tests cover the text under foreign locales and for
 * bags that contain themselves.
 */
#include "networking/network_object.h"

#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <locale>
#include <string>

#include "networking/network_message.h"

using namespace Orvak::Common::GenericNetworking;

namespace {

// Without an argument the function is empty and is skipped, which gives an empty bag.
NetworkObjectPtr Bag(const std::function<void(NetworkObject&)>& fill = {}) {
    auto b = std::make_shared<NetworkObject>();
    if (fill) fill(*b);
    return b;
}

TEST(NetworkObjectTest, Merge) {
    // Kept outside the table because the sharing checks further down change it after it has been
    // merged.
    auto shared = Bag([](NetworkObject& b) { b.ints.Set("hp", 1); });
    struct Case {
        const char* name;
        NetworkObjectPtr into;
        NetworkObjectPtr add;  // null: merge the bag into itself
        bool overrideValues;
        std::string expected;
    };
    // A lambda rather than one bag, since a merge changes the receiver: cases sharing a bag would
    // see each other's results.
    auto base = [] {
        return Bag([](NetworkObject& b) {
            b.ints.Set("a", 1);
            b.strings.Set("s", "old");
            b.ints.Set("only", 7);
        });
    };
    // Its keys are set in another order than in base. With override, "a" goes from 1 to 2 in its
    // old place and "b" is appended, so the receiver's order decides.
    auto update = [] {
        return Bag([](NetworkObject& b) {
            b.strings.Set("s", "new");
            b.ints.Set("a", 2);
            b.ints.Set("b", 3);
        });
    };
    std::vector<Case> cases = {
        {"self-merge without override", base(), nullptr, false,
         R"(Ints: ["a", 1] ["only", 7] Strings: ["s", "old"] )"},
        {"self-merge with override", base(), nullptr, true,
         R"(Ints: ["a", 1] ["only", 7] Strings: ["s", "old"] )"},
        {"without override existing keys stay, new keys are added after them", base(), update(), false,
         R"(Ints: ["a", 1] ["only", 7] ["b", 3] Strings: ["s", "old"] )"},
        {"with override existing keys take the new values, receiving-only keys stay", base(), update(), true,
         R"(Ints: ["a", 2] ["only", 7] ["b", 3] Strings: ["s", "new"] )"},
        {"an int and a float key of one name coexist", Bag([](NetworkObject& b) { b.ints.Set("x", 1); }),
         Bag([](NetworkObject& b) { b.floats.Set("x", 2.5f); }), true,
         R"(Ints: ["x", 1] Floats: ["x", 2.5] )"},
        {"into an empty bag", Bag(), update(), false, R"(Ints: ["a", 2] ["b", 3] Strings: ["s", "new"] )"},
    };
    for (auto& c : cases) {
        if (c.add)
            c.into->CombineWithNetworkObject(c.add, c.overrideValues);
        else
            c.into->CombineWithNetworkObject(*c.into, c.overrideValues);
        EXPECT_EQ(c.into->ToString(), c.expected) << c.name;
    }

    // No bag to add changes nothing.
    auto b = base();
    // The typed null selects the overload that takes a pointer; the other one takes a reference
    // and could not be given a missing bag.
    b->CombineWithNetworkObject(NetworkObjectPtr(), true);
    EXPECT_EQ(b->ToString(), base()->ToString());

    // Nested bags and arrays are shared, not copied: a later change shows through both holders;
    // a missing one is copied as it is.
    auto holder = Bag([&](NetworkObject& x) {
        x.networkObjects.Set("nested", shared);
        x.intArrays.Set("list", std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{1}));
        // A null array is a stored value in its own right, so the key counts as present.
        x.floatArrays.Set("none", nullptr);
    });
    auto other = Bag();
    other->CombineWithNetworkObject(holder, false);
    // Changed after the merge: hp goes from 1 to 9 and the list gains a 2. Deep copies in other
    // would still print 1 and a single element.
    shared->ints.Set("hp", 9);
    (*holder->intArrays.Find("list"))->push_back(2);
    EXPECT_EQ(*other->networkObjects.Find("nested"), shared);
    EXPECT_EQ(other->ToString(), holder->ToString());
    EXPECT_EQ(
        other->ToString(),
        R"(Network Objects: ["nested", "Ints: ["hp", 9] "] Int Arrays: ["list", "1"], ["list", "2"], Float Arrays: )");
    // Asserted first because the result of Find is dereferenced on the next line.
    ASSERT_TRUE(other->floatArrays.ContainsKey("none"));
    EXPECT_EQ(*other->floatArrays.Find("none"), nullptr);

    // A copy of a bag shares them too.
    NetworkObject copy = *holder;
    // The copy has its own maps but the same pointers in them, so a key added to the nested bag
    // shows in both texts.
    shared->bools.Set("seen", true);
    EXPECT_EQ(copy.ToString(), holder->ToString());
}

TEST(NetworkObjectTest, TextForm) {
    auto ints = [](std::vector<int32_t> v) { return std::make_shared<std::vector<int32_t>>(std::move(v)); };
    struct Case {
        const char* name;
        NetworkObjectPtr bag;
        std::string expected;
    };
    std::vector<Case> cases = {
        {"empty bag", Bag(), ""},
        {"bool and string", Bag([](NetworkObject& b) {
             b.strings.Set("s", "x");
             b.bools.Set("a", true);
         }),
         R"(Bools: ["a", True] Strings: ["s", "x"] )"},
        {"int array", Bag([&](NetworkObject& b) {
             b.intArrays.Set("n", ints({1, 2}));
         }),
         R"(Int Arrays: ["n", "1"], ["n", "2"], )"},
        {"keys in the order they were added", Bag([](NetworkObject& b) {
             b.strings.Set("z", "1");
             b.strings.Set("a", "2");
             // Setting "z" again replaces its value but keeps its place, so it still prints before
             // "a", now with 3.
             b.strings.Set("z", "3");
         }),
         R"(Strings: ["z", "3"] ["a", "2"] )"},
        {"every section once, in order", Bag([&](NetworkObject& b) {
             // The sections are filled in exactly the reverse of the order in which they are
             // printed, so the expected text cannot come from insertion order.
             b.networkObjectArrays.Set(
                 "na", std::make_shared<std::vector<NetworkObjectPtr>>(std::vector<NetworkObjectPtr>{
                           Bag([](NetworkObject& e) { e.bools.Set("z", true); })}));
             b.stringArrays.Set("sa",
                                std::make_shared<std::vector<std::string>>(std::vector<std::string>{"p"}));
             b.floatArrays.Set("fa", std::make_shared<std::vector<float>>(std::vector<float>{0.5f}));
             b.intArrays.Set("ia", ints({1, 2}));
             b.boolArrays.Set("ba", std::make_shared<std::vector<bool>>(std::vector<bool>{true, false}));
             b.networkObjects.Set("n", Bag([](NetworkObject& e) { e.ints.Set("k", 1); }));
             b.strings.Set("s", "x");
             b.floats.Set("f", 1.5f);
             b.ints.Set("i", -3);
             b.bools.Set("b", false);
         }),
         R"(Bools: ["b", False] Ints: ["i", -3] Floats: ["f", 1.5] Strings: ["s", "x"] )"
         R"(Network Objects: ["n", "Ints: ["k", 1] "] Bool Arrays: ["ba", "True"], ["ba", "False"], )"
         R"(Int Arrays: ["ia", "1"], ["ia", "2"], Float Arrays: ["fa", "0.5"], String Arrays: ["sa", "p"], )"
         R"(Network Object Arrays: ["na", "Bools: ["z", True] "], )"},
        {"an empty array adds no item", Bag([&](NetworkObject& b) { b.intArrays.Set("e", ints({})); }),
         "Int Arrays: "},
        {"a missing nested bag or array is written as empty", Bag([](NetworkObject& b) {
             // The three nulls print differently. A null bag, whether under a key or as an array
             // element, is an item with empty text; a null array leaves just the section heading,
             // like an empty one.
             b.networkObjects.Set("n", nullptr);
             b.stringArrays.Set("s", nullptr);
             b.networkObjectArrays.Set("a", std::make_shared<std::vector<NetworkObjectPtr>>(
                                                std::vector<NetworkObjectPtr>{nullptr}));
         }),
         R"(Network Objects: ["n", ""] String Arrays: Network Object Arrays: ["a", ""], )"},
    };
    for (auto& c : cases)
        EXPECT_EQ(c.bag->ToString(), c.expected) << c.name;

    // A new message already has a parameter bag, and its text is the id, a colon and a space, then
    // the bag's text. With no parameters the colon and space remain.
    NetworkMessage move("Move");
    move.parameters->floats.Set("x", 1.5f);
    EXPECT_EQ(move.ToString(), R"(Move: Floats: ["x", 1.5] )");
    EXPECT_EQ(NetworkMessage("Ping").ToString(), "Ping: ");
}

TEST(NetworkObjectTest, FloatsUseAPointWhateverTheLocale) {
    auto bag = Bag([](NetworkObject& b) {
        // The values also fix the number format: 0.1f prints as 0.1 without the digits of its
        // binary rounding, and 1.0f without a decimal part.
        b.floats.Set("a", 0.1f);
        b.floats.Set("b", 1.0f);
        b.floats.Set("c", -3.25f);
        b.floatArrays.Set("d", std::make_shared<std::vector<float>>(std::vector<float>{0.1f}));
    });
    const std::string expected = R"(Floats: ["a", 0.1] ["b", 1] ["c", -3.25] Float Arrays: ["d", "0.1"], )";
    EXPECT_EQ(bag->ToString(), expected);

    // Streams take a decimal comma from the global locale; C formatting from the C locale, when
    // a machine has one installed.
    struct Comma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    // The locale takes ownership of the facet, so there is no matching delete. The combined locale
    // has no name and need not reach the C locale, which is therefore set separately below.
    auto previous = std::locale::global(std::locale(std::locale::classic(), new Comma));
    const char* cLocale = nullptr;
    // setlocale returns null for a name that is not installed, so the loop stops at the first one
    // that works. If none does, the stream locale alone is tested, and the failure message says
    // so.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
        if ((cLocale = std::setlocale(LC_ALL, name))) break;
    std::string text = bag->ToString();
    // Both locales are put back before the comparison, so that a failure is reported, and later
    // tests run, with the usual decimal point.
    std::locale::global(previous);
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(text, expected) << (cLocale ? cLocale : "no C locale with a decimal comma installed");
}

TEST(NetworkObjectTest, ABagHoldingItselfIsWrittenOnce) {
    auto a = Bag();
    auto b = Bag([](NetworkObject& x) { x.ints.Set("k", 1); });
    // The bag is reached again while it is still being written, so the inner occurrence becomes
    // "..." instead of recursing without end.
    a->networkObjects.Set("self", a);
    EXPECT_EQ(a->ToString(), R"(Network Objects: ["self", "..."] )");

    // Deeper, and through an array: a holds b, b holds a.
    a->networkObjects.Set("self", b);
    b->networkObjectArrays.Set(
        "back", std::make_shared<std::vector<NetworkObjectPtr>>(std::vector<NetworkObjectPtr>{a}));
    EXPECT_EQ(a->ToString(),
              R"(Network Objects: ["self", "Ints: ["k", 1] Network Object Arrays: ["back", "..."], "] )");
    // A bag met twice side by side, not inside itself, is written in full each time.
    auto c = Bag([&](NetworkObject& x) {
        x.networkObjects.Set("one", b);
        x.networkObjects.Set("two", b);
    });
    // Drops b's link to a, so b no longer leads into a loop and any "..." in the text of c would
    // come from b merely appearing twice.
    b->networkObjectArrays.Set("back", nullptr);
    EXPECT_EQ(c->ToString(), R"(Network Objects: ["one", "Ints: ["k", 1] Network Object Arrays: "] )"
                             R"(["two", "Ints: ["k", 1] Network Object Arrays: "] )");
    a->networkObjects.Set("self", nullptr);  // break the cycle
}

}  // namespace
