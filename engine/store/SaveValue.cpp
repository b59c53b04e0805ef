/*
 * Gives the file spelling of a value type; the switch has no default, so a number outside the enum
 * reaches "?".
 */
#include "engine/store/SaveValue.h"

namespace Ember {

const char* SaveValueTypeName(SaveValueType type) {
  switch (type) {
    case SaveValueType::Int:
      return "int";
    case SaveValueType::Float:
      return "float";
    case SaveValueType::Bool:
      return "bool";
    case SaveValueType::String:
      return "string";
    case SaveValueType::Json:
      return "json";
  }
  return "?";
}

}  // namespace Ember
