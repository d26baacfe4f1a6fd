/*
 * Checks which events a registered pattern covers, how registrations are counted per client, and
 * what switches accessibility on. The matching test gives each row of its table a fresh filter,
 * while the counting test drives one filter through a sequence in which later expectations depend
 * on earlier adds and removes. The start-up test passes the settings in as arguments.
 */
#include <gtest/gtest.h>

#include "access/Accessibility.h"
#include "access/EventFilter.h"

namespace {

using win32::access::EventFilter;

// A pattern covers an event when its parts match the event's from the left: "object:state-changed"
// takes in "object:state-changed:expanded". A trailing colon adds nothing, so "object" and
// "object:" behave alike, and a pattern with no first part covers nothing.
TEST(EventFilter, WantsWhatARegistrationCovers) {
  struct Case {
    const char* registered;
    const char* event;
    bool wanted;
  };
  const Case cases[] = {
      {"object:state-changed:focused", "object:state-changed:focused", true},
      {"object:state-changed:focused", "object:state-changed:selected", false},
      {"object:state-changed", "object:state-changed:expanded", true},
      {"object:", "object:children-changed:add", true},
      {"object", "object:selection-changed", true},
      {"object:", "focus:", false},
      {"focus:", "focus:", true},
      {"focus:", "object:state-changed:focused", false},
      {"window:activate", "window:activate", true},
      {"window:activate", "window:deactivate", false},
      // Case and dashes are spelling, not meaning.
      {"Object:StateChanged:Focused", "object:state-changed:focused", true},
      {"object:state_changed", "object:state-changed:checked", true},
      {"object:property-change:accessible-name", "object:property-change:accessible-name", true},
      {"object:property-change:accessible-name", "object:property-change:accessible-description",
       false},
      // More precise than the event: a detail the event does not have.
      {"object:selection-changed:foo", "object:selection-changed", false},
      {":", "object:state-changed:focused", false},
      {"", "focus:", false},
  };
  for (const Case& c : cases) {
    // A new filter for each row, because a broad pattern such as "object:" left over from an
    // earlier row would cover later events too.
    EventFilter filter;
    filter.Add(":1.5", c.registered);
    EXPECT_EQ(filter.Wants(c.event), c.wanted) << c.registered << " / " << c.event;
  }
}

TEST(EventFilter, RegistrationsGoByClientAndCount) {
  EventFilter filter;
  EXPECT_TRUE(filter.Empty());
  EXPECT_FALSE(filter.Wants("focus:"));
  filter.Add(":1.5", "focus:");
  filter.Add(":1.5", "focus:");
  filter.Add(":1.7", "object:state-changed");
  filter.Remove(":1.5", "focus:");
  EXPECT_TRUE(filter.Wants("focus:")) << "registered twice, removed once";
  // Removing for a client that registered nothing is harmless. The removal after it takes the
  // second of the two ":1.5" registrations, and only then is "focus:" unwanted.
  filter.Remove(":1.9", "focus:");
  filter.Remove(":1.5", "focus:");
  EXPECT_FALSE(filter.Wants("focus:"));
  EXPECT_TRUE(filter.Wants("object:state-changed:checked"));
  // Drops what the client registered without naming the event. It was the last client with a
  // registration, so the filter ends up empty.
  filter.RemoveClient(":1.7");
  EXPECT_FALSE(filter.Wants("object:state-changed:checked"));
  EXPECT_TRUE(filter.Empty());
}

TEST(Accessibility, StartsWhenTheEnvironmentOrTheDesktopAsks) {
  using win32::access::DesktopWants;
  using win32::access::Want;
  using win32::access::WantFromEnvironment;
  EXPECT_EQ(WantFromEnvironment("1"), Want::Yes);
  EXPECT_EQ(WantFromEnvironment("0"), Want::No);
  // Only exactly "1" or "0" decides; "10" and " 1" show that neither a prefix nor a trimmed value
  // counts. The cast gives the braced list a single element type, which a bare nullptr beside the
  // strings would prevent.
  for (const char* other : {static_cast<const char*>(nullptr), "", "yes", "10", " 1"})
    EXPECT_EQ(WantFromEnvironment(other), Want::AskDesktop) << (other ? other : "null");
  // One setting being on is enough, whatever the other says, and an unset one counts as off.
  EXPECT_FALSE(DesktopWants(std::nullopt, std::nullopt));
  EXPECT_FALSE(DesktopWants(false, false));
  EXPECT_FALSE(DesktopWants(false, std::nullopt));
  EXPECT_TRUE(DesktopWants(true, std::nullopt));
  EXPECT_TRUE(DesktopWants(std::nullopt, true));
  EXPECT_TRUE(DesktopWants(false, true));
}

}  // namespace
