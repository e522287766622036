/*
 * Formats a link state for the window; any state other than Open or Reconnecting falls through to
 * the closed text.
 */
#include "core/OvLinkState.h"

#include "util/KvFormat.h"

std::string OvLinkStateText(const TOvLinkState& state) {
  switch (state.State) {
    case EOvLinkState::Open:
      return KvFormat("Link: open on %s at %u baud", state.Port.c_str(), state.BaudRate);
    case EOvLinkState::Reconnecting:
      return KvFormat("Link: down, waiting for %s to return", state.Port.c_str());
    case EOvLinkState::Closed:
      break;
  }
  return "Link: closed";
}
