// rules/tests/FixedTextTest.cpp: the exact-size texts of compiled programs and the owned-child
// holder of syntax trees.

#include "rules/values/FixedText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "rules/program/OwningPointers.h"
#include "rules/program/SyntaxArena.h"

namespace Ulvo {
namespace {

using namespace std::string_view_literals;

// Checks the lifetime rules of three holders: a text of exact length, an array that deletes its
// entries, and a child pointer with an ownership flag. The tests make a holder, copy, move or end
// it, and then look at what the others still hold. Equal character addresses show that storage is
// shared or handed over, different ones that it was duplicated. Counters raised or lowered by
// destructors show that an owned object is deleted once and a borrowed one is left alone.
TEST(FixedTextTest, KeepsExactlyTheTextGiven) {
  struct SCase {
    CFixedText text;
    std::u16string_view expected;
  };
  SCase cases[] = {
      {CFixedText(), u""sv},
      {CFixedText(static_cast<const char16_t*>(nullptr)), u""sv},
      {CFixedText(u""), u""sv},
      {CFixedText(u"x"), u"x"sv},
      {CFixedText(u"mfrac"), u"mfrac"sv},
      {CFixedText(u"a\0b"sv), u"a\0b"sv},
      {CFixedText(std::u16string_view(u"long enough to pass a hundred characters? no, but past any short buffer")),
       u"long enough to pass a hundred characters? no, but past any short buffer"sv},
  };
  // The row "a\0b" is passed as a view, so its length of 3 is kept; read as a plain pointer it
  // would end after "a".
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.expected.size() << " characters");
    EXPECT_EQ(c.text.GetLength(), static_cast<int32_t>(c.expected.size()));
    EXPECT_EQ(c.text.IsEmpty(), c.expected.empty());
    EXPECT_TRUE(c.text.View() == c.expected);
    // The null and empty rows must give a readable pointer too, because the next check reads the
    // terminator at index 0.
    ASSERT_NE(c.text.GetText(), nullptr);
    EXPECT_EQ(c.text.GetText()[c.expected.size()], u'\0');
    EXPECT_TRUE(c.text.ToString().View() == c.expected);
  }
}

// Texts made while a program compiles lie in its arena: they read the same, copies made later
// are the heap's, and ending either kind (before or after the scope) frees nothing twice.
TEST(FixedTextTest, TextsOfACompilingProgramLieInItsArena) {
  const std::u16string_view words = u"a constant of a rule, longer than any shared name"sv;
  // The arena is held by a pointer so that the test can end it while the heap copy is still alive.
  auto arena = std::make_unique<CSyntaxArena>();
  std::unique_ptr<CFixedText> early;
  std::unique_ptr<CFixedText> kept;
  {
    // The scope covers only this block: texts made inside lie in the arena, and the two kept in
    // pointers are read and ended after it has closed.
    const CSyntaxArena::CScope scope(*arena);
    early = std::make_unique<CFixedText>(words);
    kept = std::make_unique<CFixedText>(words.substr(0, 10));
    CFixedText gone(words);
    EXPECT_TRUE(gone.View() == words);
    EXPECT_EQ(CFixedText(u"match").GetLength(), 5);
  }
  EXPECT_EQ(early->GetLength(), static_cast<int32_t>(words.size()));
  EXPECT_TRUE(early->View() == words);
  EXPECT_TRUE(kept->View() == words.substr(0, 10));
  // Made after the scope closed, this copy has characters of its own and so must outlive both the
  // original and the arena.
  const CFixedText copy(*early);
  early.reset();
  EXPECT_TRUE(copy.View() == words);
  {
    // The move takes over characters that still lie in the arena, so the inner block ends the new
    // holder before the arena goes.
    CFixedText moved(std::move(*kept));
    kept.reset();
    EXPECT_TRUE(moved.View() == words.substr(0, 10));
  }
  arena.reset();
  EXPECT_TRUE(copy.View() == words);
}

// The names that every rule file writes again and again share one copy, which copies, moves
// and ends like any text; other texts have their own.
TEST(FixedTextTest, NamesWrittenOftenShareOneCopy) {
  for (std::u16string_view name : {u"text"sv, u"unicode"sv, u"string"sv, u"match"sv, u"char"sv, u"ruleRef"sv, u"wordRef"sv,
                                   u"UIWord"sv, u"this"sv, u"el"sv, u"nesting"sv, u"_tag"sv, u"markup"sv}) {
    SCOPED_TRACE(testing::Message() << name.size() << " characters");
    auto first = std::make_unique<CFixedText>(name);
    CFixedText second(name);
    // Equal addresses, not just equal contents, prove that two separately made texts use the same
    // characters.
    EXPECT_EQ(first->GetText(), second.GetText());
    EXPECT_EQ(second.GetLength(), static_cast<int32_t>(name.size()));
    EXPECT_EQ(second.GetText()[name.size()], u'\0');
    CFixedText copy(*first);
    EXPECT_EQ(copy.GetText(), second.GetText());
    CFixedText moved(std::move(*first));
    // A text that shares its characters is still emptied by a move, like one that has its own.
    EXPECT_TRUE(first->IsEmpty());
    EXPECT_TRUE(moved == name);
    // Ending one holder must not free the shared characters; the copy is read afterwards to show
    // it.
    first.reset();
    EXPECT_TRUE(copy == name);
  }
  CFixedText longer(u"matches"), again(u"matches");
  EXPECT_NE(longer.GetText(), again.GetText());
  EXPECT_TRUE(longer == again);
  // These differ from a shared name by a missing end or by one letter ("thin" and "this"), so a
  // match on length or first letters alone would wrongly share them.
  for (std::u16string_view near : {u"matc"sv, u"tent"sv, u"thin"sv, u"marks"sv, u"e"sv}) {
    CFixedText one(near), other(near);
    EXPECT_NE(one.GetText(), other.GetText());
    EXPECT_TRUE(one == near);
  }
}

// An owning array holds its first entry in itself and grows past it: every entry is kept in
// order and deleted once with the array, however many there are.
TEST(OwningPointersTest, ArraysKeepAndDeleteEveryEntry) {
  struct SCounted {
    explicit SCounted(int& live) : live(live) { ++live; }
    ~SCounted() { --live; }
    int& live;
  };
  for (int count : {0, 1, 2, 3, 4, 7, 25}) {
    SCOPED_TRACE(count);
    int live = 0;
    {
      // The inner block ends the array before the live count is checked for 0, while the vector
      // keeps plain pointers only to compare the order.
      TPointerArray<SCounted, kSyntaxListCapacity> items;
      std::vector<SCounted*> added;
      for (int i = 0; i < count; ++i) {
        added.push_back(new SCounted(live));
        items.Add(added.back());
      }
      ASSERT_EQ(items.GetCount(), count);
      for (int i = 0; i < count; ++i) EXPECT_EQ(items.Get(i), added[static_cast<size_t>(i)]);
      // Asking for the entry just past the last gives null, also in the empty array.
      EXPECT_EQ(items.Get(count), nullptr);
      EXPECT_EQ(live, count);
    }
    EXPECT_EQ(live, 0);
  }
}

// "an" and "anyway" show that a beginning in either direction is not equality. A null pointer
// equals the empty text, and characters after an embedded null count, so "a\0b" differs from "a".
TEST(FixedTextTest, ComparesWithEveryTextKind) {
  CFixedText name(u"any");
  EXPECT_TRUE(name == u"any");
  EXPECT_FALSE(name != u"any");
  EXPECT_TRUE(name != u"an");
  EXPECT_TRUE(name != u"anyway");
  EXPECT_TRUE(name == CWString(u"any"));
  EXPECT_TRUE(CWString(u"any") == name);
  EXPECT_TRUE(CWString(u"none") != name);
  EXPECT_TRUE(name == CFixedText(u"any"));
  EXPECT_TRUE(CFixedText() == static_cast<const char16_t*>(nullptr));
  EXPECT_TRUE(CFixedText(u"a\0b"sv) != u"a");
}

TEST(FixedTextTest, MovingHandsTheTextOverAndCopyingDuplicatesIt) {
  CFixedText first(u"mrow");
  const char16_t* characters = first.GetText();
  CFixedText second(std::move(first));
  // The same address after the move shows that no characters were copied.
  EXPECT_EQ(second.GetText(), characters);
  EXPECT_TRUE(first.IsEmpty());
  EXPECT_EQ(first.GetText()[0], u'\0');

  CFixedText third(u"msub");
  third = std::move(second);
  EXPECT_TRUE(third == u"mrow");
  EXPECT_TRUE(second.IsEmpty());

  CFixedText copy(third);
  EXPECT_TRUE(copy == u"mrow");
  // The word used here must not be one of the shared names: with "text" the copy and the original
  // would have the same address and this check would fail.
  EXPECT_NE(copy.GetText(), third.GetText());
}

// Counts destructor runs through a pointer, so the counter must outlive every probe.
struct SProbe {
  explicit SProbe(int* deletions) : m_deletions(deletions) {}
  virtual ~SProbe() { ++*m_deletions; }
  int* m_deletions;
};

TEST(OwnedChildTest, DeletesOnlyWhatItOwnsAndMovesTheFlag) {
  int deletions = 0;
  // This probe lives until the test returns, after the final count, so its own end is not part of
  // the expected 2.
  SProbe borrowed(&deletions);
  {
    TOwnedChild<SProbe> owned(new SProbe(&deletions));
    TOwnedChild<SProbe> lent = TOwnedChild<SProbe>::Borrowed(&borrowed);
    TOwnedChild<SProbe> none(nullptr);
    EXPECT_TRUE(owned.IsOwned());
    EXPECT_FALSE(lent.IsOwned());
    EXPECT_FALSE(none.IsOwned());
    EXPECT_FALSE(none);
    EXPECT_EQ(lent.Get(), &borrowed);
    EXPECT_EQ(lent->m_deletions, &deletions);

    SProbe* child = owned.Get();
    TOwnedChild<SProbe> taken(std::move(owned));
    EXPECT_FALSE(owned.IsOwned());
    // A move gives up only ownership; the old holder still points to the child and can be used to
    // reach it while the new owner lives.
    EXPECT_EQ(owned.Get(), child);
    EXPECT_TRUE(taken.IsOwned());
    EXPECT_EQ(taken.Get(), child);

    lent = std::move(taken);  // a borrowed child is never deleted by reassignment
    EXPECT_TRUE(lent.IsOwned());
    EXPECT_EQ(deletions, 0);

    TOwnedChild<SProbe> released(new SProbe(&deletions));
    // The keeper is declared last and so ends first. The released holder then has a pointer to a
    // deleted probe and must not delete it again.
    std::unique_ptr<SProbe> keeper(released.Release());
    EXPECT_FALSE(released.IsOwned());
    EXPECT_EQ(released.Get(), keeper.get());
  }
  EXPECT_EQ(deletions, 2);  // the moved child and the released one, once each
}

}  // namespace
}  // namespace Ulvo
