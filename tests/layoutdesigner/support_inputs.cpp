/*
 * Builds the input sets the designer tests start from, and reads or writes whole files as raw
 * bytes. WorkedExampleInputs starts from StartInputs and changes only a few fields, so any change
 * to a start default also reaches the worked example and every fixture comparison built on it.
 * FixtureBytes prefixes the fixture folder to a name and then reads the file through FileBytes.
 */
#include "support_inputs.h"

#include <fstream>
#include <sstream>

designer::DesignerInputs StartInputs() {
    designer::DesignerInputs in;
    in.Edit[3] = "30";
    in.Edit[4] = "7";
    in.Edit[5] = "4";
    in.Edit[6] = "300";
    in.Edit[13] = "4";
    in.Edit[14] = "ＭＳ 明朝";
    in.Edit[15] = "5";
    in.Edit[17] = "見本　氏名";
    in.Edit[18] = "4";
    in.Edit[19] = "4";
    in.Check[1] = true;
    in.Check[2] = true;
    in.Check[3] = true;
    // Four blank slot rows, one for each of the 4 photos counted in Edit[5]; the first checks
    // report their empty centres as undefined.
    in.Slots.resize(4);
    return in;
}

designer::DesignerInputs WorkedExampleInputs() {
    designer::DesignerInputs in = StartInputs();
    // Clearing Check[2] leaves integer mode, so centres with decimals such as 25.5 and 79.2 are
    // accepted.
    in.Check[2] = false;
    in.Edit[1] = "89";
    in.Edit[2] = "127";
    in.Edit[7] = "32";
    in.Edit[8] = "42";
    in.Edit[9] = "30";
    in.Edit[10] = "40";
    in.Edit[11] = "5";
    in.Edit[12] = "10";
    in.Slots = {{"25.5", "31", ""}, {"63.5", "31", ""}, {"25.5", "79.2", ""}, {"63.5", "79.2", ""}};
    return in;
}

std::string FixtureBytes(const std::string& name) {
    return FileBytes(std::string(LUMORA_FIXTURE_DIR) + "/" + name);
}

std::string FileBytes(const std::string& path) {
    // Binary mode keeps the CR LF pairs untouched for the byte-for-byte comparisons with the
    // fixture.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    // The temporary stream is flushed and closed when this statement ends, so the bytes are on
    // disk before the caller reads them back.
    std::ofstream(path, std::ios::binary) << bytes;
}
