/*
 * Builds element names such as "UsblMagnitude(3)", or an empty name when the message records no
 * fields.
 */
#include "messages/OvCmdMsgAcoFields.h"

std::string OvIndexedName(const std::string& name, size_t index) {
  return name + "(" + std::to_string(index) + ")";
}

std::string OvIndexedName(const TOvCmdMsg& msg, const std::string& name, size_t index) {
  return msg.RecordsFields() ? OvIndexedName(name, index) : std::string();
}
