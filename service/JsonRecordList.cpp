/*
 * Reads a JSON array of flat records through the JSON library's event interface and hands each
 * finished record to a callback. Nesting depth drives the work: 0 is outside the list, 1 inside it
 * and 2 inside a record. A key at depth 2 picks the members it wins, the value after it fills
 * their candidates, and the closing brace turns the candidates into members for the callback. A
 * wrong shape is remembered and not thrown at once, so the parse runs on and a syntax error later
 * in the text takes precedence; Finish raises the remembered one.
 */
#include "service/JsonRecordList.h"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <utility>

#include "service/ReplyFormatError.h"

namespace hr {
namespace {

using Json = nlohmann::json;

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// What a member of the record object being read holds so far: the value of the JSON member
// that wins it (an exact name over one that differs in case; of those, the last by name; of
// equal names, the last).
struct Candidate {
    enum class Kind { None, Null, Text, NotText };
    Kind kind = Kind::None;
    bool exact = false;
    std::string key;  // kept for a name that differs in case only
    std::string text;

    // Example for the wire name Date: after DATE, a member date wins because it sorts later,
    // whereas DATE after date loses. An exact Date beats both, and a second Date replaces the
    // first.
    bool LosesTo(bool otherExact, const std::string& otherKey) const {
        if (kind == Kind::None || otherExact) return true;
        return !exact && otherKey >= key;
    }
};

class ListSax : public nlohmann::json_sax<Json> {
  public:
    ListSax(const JsonRecordList::Shape& shape, const std::function<void(JsonRecordList::Members&)>& take)
        : shape_(shape), take_(take), candidates_(shape.wireNames.size()), members_(shape.wireNames.size()) {}

    bool null() override { return Scalar(Candidate::Kind::Null, {}); }
    bool boolean(bool value) override { return Scalar(Candidate::Kind::Text, value ? "true" : "false"); }
    bool number_integer(number_integer_t value) override {
        // The number is turned into text only when a member is waiting for it, which spares the
        // work for ignored values.
        return Scalar(Candidate::Kind::Text, matches_.empty() ? std::string() : Json(value).dump());
    }
    bool number_unsigned(number_unsigned_t value) override {
        return Scalar(Candidate::Kind::Text, matches_.empty() ? std::string() : Json(value).dump());
    }
    bool number_float(number_float_t value, const string_t&) override {
        // The source spelling is ignored, so 1.50 is kept as 1.5.
        return Scalar(Candidate::Kind::Text, matches_.empty() ? std::string() : Json(value).dump());
    }
    bool string(string_t& value) override { return Scalar(Candidate::Kind::Text, std::move(value)); }
    bool binary(binary_t&) override { return Scalar(Candidate::Kind::NotText, {}); }

    bool start_object(std::size_t) override { return Open(true); }
    bool start_array(std::size_t) override { return Open(false); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    bool key(string_t& name) override {
        if (Depth() != 2 || !shapeError_.empty()) return true;
        matches_.clear();
        for (std::size_t i = 0; i < shape_.wireNames.size(); ++i) {
            const bool exact = name == shape_.wireNames[i];
            if (!exact && !SameIgnoringCase(name, shape_.wireNames[i])) continue;
            if (!candidates_[i].LosesTo(exact, name)) continue;
            // One key can win several members if their wire names differ at most in case, hence a
            // list of indexes.
            matches_.push_back(i);
            candidates_[i].exact = exact;
            if (!exact) candidates_[i].key = name;
        }
        return true;
    }

    // Ends the parse at once: a text that is not JSON is refused as such, whatever its shape.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
        // Throws a copy with the parameter's static type, so callers have to catch Json::exception
        // itself, not a derived class.
        throw error;
    }

    void Finish() const {
        if (!shapeError_.empty()) throw ReplyFormatError(shapeError_);
    }

  private:
    std::size_t Depth() const { return depth_; }

    void Refuse(std::string why) {
        if (shapeError_.empty()) shapeError_ = std::move(why);
    }

    // A value that is not in a record's place (the list itself, an element) is the wrong shape.
    void CheckPlace(bool isArray, bool isObject) {
        if (depth_ == 0 && !isArray) Refuse(std::string(shape_.list) + " is not a JSON array");
        if (depth_ == 1 && !isObject) Refuse(std::string("a ") + shape_.record + " is not a JSON object");
    }

    bool Scalar(Candidate::Kind kind, std::string text) {
        CheckPlace(false, false);
        if (depth_ == 2) Take(kind, std::move(text));
        return true;
    }

    void Take(Candidate::Kind kind, std::string text) {
        if (!shapeError_.empty()) return;
        for (std::size_t n = 0; n < matches_.size(); ++n) {
            auto& candidate = candidates_[matches_[n]];
            candidate.kind = kind;
            candidate.text = n + 1 == matches_.size() ? std::move(text) : text;
        }
        matches_.clear();
    }

    bool Open(bool object) {
        CheckPlace(!object, object);
        // A nested object or array counts as the value of the current key. Taking it here also
        // clears matches_, so what lies inside it, at depth 3 and beyond, fills nothing.
        if (depth_ == 2) Take(Candidate::Kind::NotText, {});
        ++depth_;
        return true;
    }

    bool Close() {
        --depth_;
        // Depth 1 after a close means an element of the list has just ended. With no error
        // recorded that element was an object, since CheckPlace refuses other kinds.
        if (depth_ == 1 && shapeError_.empty()) EndRecord();
        return true;
    }

    void EndRecord() {
        for (std::size_t i = 0; i < candidates_.size(); ++i) {
            auto& candidate = candidates_[i];
            if (candidate.kind == Candidate::Kind::NotText)
                Refuse(std::string(shape_.record) + "." + shape_.members[i] + " is not a text");
            if (candidate.kind == Candidate::Kind::Text)
                members_[i] = std::move(candidate.text);
            else
                members_[i].reset();
            // Starts the next record from nothing; otherwise a member missing there would inherit
            // what this record left behind.
            candidate = Candidate{};
        }
        // The callback may move the strings out of members_, because each slot is assigned again
        // before the next hand-over.
        if (shapeError_.empty()) take_(members_);
    }

    const JsonRecordList::Shape& shape_;
    const std::function<void(JsonRecordList::Members&)>& take_;
    std::vector<Candidate> candidates_;
    std::vector<std::size_t> matches_;  // the members the current key wins
    JsonRecordList::Members members_;
    std::size_t depth_ = 0;
    std::string shapeError_;
};

}  // namespace

void JsonRecordList::Read(std::string_view json, const Shape& shape,
                          const std::function<void(Members&)>& take) {
    ListSax sax(shape, take);
    // The handlers return true and syntax errors throw, so the returned flag carries nothing more.
    // Text after the closing bracket is a syntax error too.
    Json::sax_parse(json.begin(), json.end(), &sax);
    sax.Finish();
}

}  // namespace hr
