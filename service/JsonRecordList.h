#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hr {

// Reads a JSON array of flat records (texts only) as it is parsed: each record's members are
// handed on at the end of its object, and no tree of the whole reply is built beside its text,
// so a long list costs its records and little more. Members are matched as RecordReader says
// (exactly, else ignoring case, of several such the last by name; of equal names the last);
// null gives an absent value, numbers and booleans their JSON text. A list of the wrong shape
// throws ReplyFormatError with the message RecordReader gives; a text that is not JSON throws
// the JSON library's exception, whose message quotes the text (the caller says it its way).
class JsonRecordList {
  public:
    struct Shape {
        const char* list;                    // "the shift list"
        const char* record;                  // "ShiftRecord"
        std::vector<const char*> members;    // the record's member names, for messages
        std::vector<std::string> wireNames;  // their JSON names, in the same order
    };
    using Members = std::vector<std::optional<std::string>>;

    // `json` must be free of broken characters (JsonText).
    static void Read(std::string_view json, const Shape& shape, const std::function<void(Members&)>& take);
};

}  // namespace hr
