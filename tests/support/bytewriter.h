#pragma once
// Spells out test fixtures byte by byte from a format's layout, so that a
// reader is never tested against bytes produced by its own writer.

#include <cstdint>
#include <string_view>
#include <vector>

class ByteWriter {
public:
    ByteWriter& u8(std::uint8_t value)
    {
        m_bytes.push_back(value);
        return *this;
    }
    ByteWriter& u16(std::uint16_t value) { return Little(value, 2); }
    ByteWriter& u32(std::uint32_t value) { return Little(value, 4); }
    ByteWriter& i32(std::int32_t value) { return Little(static_cast<std::uint32_t>(value), 4); }
    ByteWriter& f64(double value)
    {
        std::uint64_t bits;
        static_assert(sizeof bits == sizeof value);
        __builtin_memcpy(&bits, &value, sizeof bits);
        return Little(bits, 8);
    }
    ByteWriter& text(std::string_view bytes)
    {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    ByteWriter& repeat(std::uint8_t value, size_t count)
    {
        m_bytes.insert(m_bytes.end(), count, value);
        return *this;
    }
    // The framework's class record: new-class tag, schema, name length, name.
    ByteWriter& newClass(std::uint16_t schema, std::string_view name)
    {
        return u16(0xFFFF).u16(schema).u16(static_cast<std::uint16_t>(name.size())).text(name);
    }

    const std::vector<std::uint8_t>& bytes() const { return m_bytes; }
    std::vector<std::uint8_t>& bytes() { return m_bytes; }

private:
    ByteWriter& Little(std::uint64_t value, int count)
    {
        for (int i = 0; i < count; ++i)
            m_bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        return *this;
    }

    std::vector<std::uint8_t> m_bytes;
};
