#pragma once
// A small JSON writer: the state dump and the dialogs' descriptions for the browser page.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

namespace orv {

class JsonWriter {
  public:
    void Key(const char* name) {
        Separator();
        out_ += '"';
        out_ += name;
        out_ += "\": ";
        pendingValue_ = true;
    }
    void Int(int64_t v) {
        Separator();
        out_ += std::to_string(v);
    }
    void Float(float v) {
        Separator();
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
        out_ += std::isfinite(v) ? buf : "null";
    }
    void Open(char c) {
        Separator();
        out_ += c;
        first_ = true;
    }
    void Close(char c) {
        out_ += c;
        first_ = false;
    }
    void String(const std::string& v) {
        Separator();
        out_ += '"';
        for (const char c : v) {
            const auto byte = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\') {
                out_ += '\\';
                out_ += c;
            } else if (byte < 0x20 || byte == 0x7F) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
                out_ += escaped;
            } else {
                out_ += c;  // UTF-8 passes through
            }
        }
        out_ += '"';
    }
    template <typename T>
    void Field(const char* name, T v) {
        Key(name);
        Int(static_cast<int64_t>(v));
    }
    void Text(const char* name, const std::string& v) {
        Key(name);
        String(v);
    }
    std::string Take() { return std::move(out_); }

  private:
    void Separator() {
        if (pendingValue_) {
            pendingValue_ = false;
            first_ = false;
            return;
        }
        if (!first_) {
            out_ += ", ";
        }
        first_ = false;
    }
    std::string out_;
    bool first_ = true;
    bool pendingValue_ = false;
};

}  // namespace orv
