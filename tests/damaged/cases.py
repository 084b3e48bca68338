"""The damaged drawings: each case is a drawing text made at test time from a small
sound drawing, and what cadhost must do with it:

  refuse  exit 1, one line on standard error that names the file and the place,
          nothing saved;
  open    exit 0, CLEAN and TRACELIFT run with no message on standard error, and
          the saved drawing reads back and saves to the same text;
  either  one of the two (a point where refusing and reading are both sound).

A refused file gets its refusal alone: no warning (an unknown field met before the
refusal) comes with it. The cases of MESSAGES also say what the refusal says: a
regular expression for what follows "cadhost: FILE: ".
"""
import copy
import json

DEPTH = 10 ** 5        # nesting depth of the deep cases
LONG = 10 ** 7         # length of the long strings

LINE_EDGE = {"type": "line", "start": [0, 0, 0], "end": [0, 0, 1]}

BASE = {
    "tilemode": 1,
    "sysvars": {"CMDDIA": 1},
    "layers": [{"name": "0"}, {"name": "LOCKED", "handle": "20", "locked": True}],
    "linetypes": [{"name": "DASHED", "handle": "25"}],
    "blocks": [
        {"name": "*Model_Space", "handle": "30", "entities": [
            {"type": "proxyEntity", "handle": "40", "application": "ACME", "layer": "LOCKED",
             "graphics": [{"type": "line", "start": [0, 0, 0], "end": [1, 0, 0]}]},
            {"type": "solid3d", "handle": "41", "edges": [LINE_EDGE]},
            {"type": "blockReference", "handle": "42", "block": "PART", "position": [5, 0, 0]},
            {"type": "line", "handle": "43", "start": [0, 0, 0], "end": [2, 2, 0],
             "xdata": [[1001, "ACME"], [1000, "note"]]},
        ]},
        {"name": "*Paper_Space", "handle": "31", "entities": [
            {"type": "proxyEntity", "handle": "44", "application": "OTHER", "graphics": []},
        ]},
        {"name": "PART", "handle": "32", "entities": [
            {"type": "region", "handle": "50", "edges": [
                {"type": "circle", "center": [0, 0, 0], "radius": 1}]},
        ]},
    ],
    "namedObjects": {"handle": "C", "entries": {
        "P": {"type": "proxyObject", "handle": "60", "application": "ACME"},
        "D": {"type": "dictionary", "handle": "61", "entries": {
            "Q": {"type": "proxyObject", "handle": "62", "application": "OTHER"}}},
    }},
    "assembly": {"components": [
        {"name": "ARM", "solid": "41",
         "position": [[1, 0, 0, 0], [0, 1, 0, 0], [0, 0, 1, 0], [0, 0, 0, 1]]}]},
}

SCRIPT = "CLEAN\nTRACELIFT\n\nALL\n\nTRACELIFT\nAssembly\n"


def text(drawing):
    return json.dumps(drawing, indent=1).encode()


def changed(edit):
    """The base drawing with edit(drawing) applied."""
    def make():
        d = copy.deepcopy(BASE)
        edit(d)
        return text(d)
    return make


def raw(data):
    return lambda: data


def model(d):
    return d["blocks"][0]["entities"]


def block(d, name):
    return next(b for b in d["blocks"] if b["name"] == name)


def set_in(path, value):
    """Sets d[path...] = value, where path walks dictionaries and lists."""
    def edit(d):
        for key in path[:-1]:
            d = d[key]
        d[path[-1]] = value
    return edit


def strip_handles(node):
    if isinstance(node, dict):
        node.pop("handle", None)
        for v in node.values():
            strip_handles(v)
    elif isinstance(node, list):
        for v in node:
            strip_handles(v)


def with_literal(path, literal):
    """The base drawing with the value at path written as the raw bytes literal."""
    def make():
        d = copy.deepcopy(BASE)
        set_in(path, "@LITERAL@")(d)
        return text(d).replace(b'"@LITERAL@"', literal)
    return make


def base_with_marker(marker):
    """The base drawing's text with a layer name MARK to be replaced by raw bytes."""
    d = copy.deepcopy(BASE)
    d["layers"].append({"name": "MARK"})
    return text(d).replace(b'"MARK"', marker)


def deep_arrays(depth):
    d = copy.deepcopy(BASE)
    return text(d)[:-1] + b', "deep": ' + b"[" * depth + b"]" * depth + b"}"


def deep_objects(depth):
    return text(BASE)[:-1] + b', "deep": ' + b'{"a":' * depth + b"1" + b"}" * depth + b"}"


def deep_dictionaries(depth):
    d = copy.deepcopy(BASE)
    inner = {"type": "proxyObject", "application": "ACME"}
    for _ in range(depth):
        inner = {"type": "dictionary", "entries": {"N": inner}}
    d["namedObjects"]["entries"]["DEEP"] = inner
    # json.dumps recurses; write the nesting by hand.
    head = b'{"type": "dictionary", "entries": {"N": '
    body = head * depth + b'{"type": "proxyObject", "application": "ACME"}' + b"}}" * depth
    d["namedObjects"]["entries"]["DEEP"] = "@DEEP@"
    return text(d).replace(b'"@DEEP@"', body)


def assembly_chain(depth):
    """An assembly of sub-assemblies nested depth deep, with one leaf at the bottom."""
    d = copy.deepcopy(BASE)
    position = b"[[1, 0, 0, 0], [0, 1, 0, 0], [0, 0, 1, 1], [0, 0, 0, 1]]"
    head = b'{"name": "SUB", "position": ' + position + b', "components": ['
    leaf = b'{"name": "LEAF", "solid": "41", "position": ' + position + b"}"
    d["assembly"] = {"components": "@CHAIN@"}
    return text(d).replace(b'"@CHAIN@"', b"[" + head * depth + leaf + b"]}" * depth + b"]")


def block_chain(length):
    """Blocks B0 .. Bn-1, each referencing the next; model space references B0."""
    def edit(d):
        for i in range(length):
            entities = [{"type": "solid3d", "edges": [LINE_EDGE]}]
            if i + 1 < length:
                entities.append({"type": "blockReference", "block": "B%d" % (i + 1)})
            d["blocks"].append({"name": "B%d" % i, "entities": entities})
        model(d).append({"type": "blockReference", "block": "B0"})
    return edit


def long_string(where):
    long_text = "x" * LONG
    return changed(where(long_text))


# (name, make, expected)
CASES = [
    # Wrong types.
    ("root_is_a_list", raw(b"[]"), "refuse"),
    ("layers_not_a_list", changed(set_in(["layers"], 5)), "refuse"),
    ("entity_not_an_object", changed(lambda d: model(d).append(3)), "refuse"),
    ("handle_is_a_number", changed(set_in(["blocks", 0, "entities", 1, "handle"], 65)), "refuse"),
    ("radius_is_a_string", changed(set_in(["blocks", 2, "entities", 0, "edges", 0, "radius"], "1")), "refuse"),
    ("point_of_two", changed(set_in(["blocks", 0, "entities", 3, "start"], [0, 0])), "refuse"),
    ("point_of_text", changed(set_in(["blocks", 0, "entities", 3, "end"], ["a", 0, 0])), "refuse"),
    ("locked_is_text", changed(set_in(["layers", 1, "locked"], "yes")), "refuse"),
    ("tilemode_is_text", changed(set_in(["tilemode"], "x")), "refuse"),
    ("entries_is_a_list", changed(set_in(["namedObjects", "entries"], [1, 2])), "refuse"),
    ("graphics_not_a_list", changed(set_in(["blocks", 0, "entities", 0, "graphics"], {"a": 1})), "refuse"),
    ("edge_of_unknown_type", changed(set_in(["blocks", 0, "entities", 1, "edges", 0, "type"], "spline")), "refuse"),
    ("xdata_code_is_text", changed(set_in(["blocks", 0, "entities", 3, "xdata", 1, 0], "1000")), "refuse"),
    ("assembly_position_of_text", changed(set_in(["assembly", "components", 0, "position"], "I")), "open"),
    # Missing and duplicate handles.
    ("no_handles_at_all", changed(strip_handles), "open"),
    ("handle_used_twice", changed(set_in(["blocks", 0, "entities", 1, "handle"], "40")), "refuse"),
    ("handle_of_a_layer_on_an_entity", changed(set_in(["blocks", 0, "entities", 1, "handle"], "20")), "refuse"),
    ("handle_not_hexadecimal", changed(set_in(["blocks", 0, "entities", 1, "handle"], "XYZ")), "refuse"),
    ("handle_of_seventeen_digits", changed(set_in(["blocks", 0, "entities", 1, "handle"], "10000000000000000")), "refuse"),
    ("handle_zero", changed(set_in(["blocks", 0, "entities", 1, "handle"], "0")), "either"),
    ("handle_highest", changed(set_in(["blocks", 0, "entities", 1, "handle"], "FFFFFFFFFFFFFFFF")), "either"),
    # The handle counter after the highest must not give out a handle in use.
    ("handle_highest_and_low_handles_used", changed(lambda d: (
        set_in(["blocks", 0, "entities", 1, "handle"], "FFFFFFFFFFFFFFFF")(d),
        [set_in(["blocks", 0, "entities", 3, "handle"], "5")(d)])), "either"),
    ("handle_next_to_highest", changed(set_in(["blocks", 0, "entities", 1, "handle"], "FFFFFFFFFFFFFFFE")), "either"),
    # Handles and names of missing or wrong-kind objects.
    ("reference_to_missing_block", changed(set_in(["blocks", 0, "entities", 2, "block"], "NOPE")), "refuse"),
    ("layer_missing", changed(set_in(["blocks", 0, "entities", 3, "layer"], "NOPE")), "refuse"),
    ("layer_named_as_a_linetype", changed(set_in(["blocks", 0, "entities", 3, "layer"], "DASHED")), "refuse"),
    ("linetype_named_as_a_layer", changed(set_in(["blocks", 0, "entities", 3, "linetype"], "LOCKED")), "refuse"),
    ("assembly_solid_missing", changed(set_in(["assembly", "components", 0, "solid"], "999")), "open"),
    ("assembly_solid_is_a_layer", changed(set_in(["assembly", "components", 0, "solid"], "20")), "open"),
    ("assembly_solid_is_a_line", changed(set_in(["assembly", "components", 0, "solid"], "43")), "open"),
    ("assembly_solid_is_a_dictionary", changed(set_in(["assembly", "components", 0, "solid"], "61")), "open"),
    # Owner and block cycles.
    ("block_references_itself", changed(lambda d: block(d, "PART")["entities"].append(
        {"type": "blockReference", "block": "PART"})), "open"),
    ("blocks_reference_each_other", changed(lambda d: (
        d["blocks"].append({"name": "OTHER", "entities": [{"type": "blockReference", "block": "PART"}]}),
        block(d, "PART")["entities"].append({"type": "blockReference", "block": "OTHER"}))), "open"),
    ("reference_to_model_space", changed(lambda d: model(d).append(
        {"type": "blockReference", "block": "*Model_Space"})), "either"),
    ("dictionary_with_its_owners_handle", changed(set_in(["namedObjects", "entries", "D", "handle"], "C")), "refuse"),
    ("extension_dictionary_with_its_objects_handle", changed(set_in(
        ["blocks", 0, "entities", 3, "extensionDictionary"],
        {"type": "dictionary", "handle": "43", "entries": {}})), "refuse"),
    ("block_record_with_a_block_handle_twice", changed(set_in(["blocks", 2, "handle"], "30")), "refuse"),
    # Deep nesting.
    ("arrays_nested_deeply", lambda: deep_arrays(DEPTH), "either"),
    ("objects_nested_deeply", lambda: deep_objects(DEPTH), "either"),
    ("dictionaries_nested_deeply", lambda: deep_dictionaries(DEPTH), "either"),
    ("block_references_nested_a_thousand_deep", changed(block_chain(1000)), "open"),
    ("assembly_nested_deeply", lambda: assembly_chain(DEPTH), "either"),
    ("assembly_nested_three_hundred_deep", lambda: assembly_chain(300), "open"),
    # Huge numbers.
    ("coordinate_beyond_double", with_literal(["blocks", 0, "entities", 3, "end", 0], b"1e999"), "refuse"),
    ("coordinate_near_the_largest", changed(set_in(["blocks", 0, "entities", 2, "position"], [1e308, -1e308, 1e308])), "open"),
    ("scale_near_the_largest", changed(set_in(["blocks", 0, "entities", 2, "scale"], [1e308, 1e308, 1e308])), "open"),
    ("number_of_a_million_digits", with_literal(["tilemode"], b"1" + b"0" * 10 ** 6), "refuse"),
    ("number_below_the_smallest", with_literal(["blocks", 0, "entities", 2, "rotation"], b"1e-400"), "open"),
    ("color_out_of_range", changed(set_in(["blocks", 0, "entities", 3, "color"], 10 ** 12)), "either"),
    ("radius_negative", changed(set_in(["blocks", 2, "entities", 0, "edges", 0, "radius"], -1)), "refuse"),
    ("integer_sysvar_huge", changed(set_in(["sysvars", "USERI1"], 10 ** 30)), "either"),
    # Long strings.
    ("layer_name_of_ten_million", long_string(lambda s: lambda d: (
        d["layers"].append({"name": s}))), "either"),
    ("application_of_ten_million", long_string(lambda s: set_in(["blocks", 0, "entities", 0, "application"], s)), "open"),
    ("xdata_string_of_ten_million", long_string(lambda s: set_in(["blocks", 0, "entities", 3, "xdata", 1, 1], s)), "either"),
    ("unknown_field_of_ten_million", long_string(lambda s: set_in(["comment"], s)), "open"),
    ("dictionary_key_of_ten_million", long_string(lambda s: set_in(["namedObjects", "entries", s],
        {"type": "proxyObject", "application": "ACME"})), "either"),
    # Invalid UTF-8 and text that cannot be written back.
    ("name_with_byte_ff", lambda: base_with_marker(b'"L\xffX"'), "refuse"),
    ("name_with_overlong_slash", lambda: base_with_marker(b'"L\xc0\xafX"'), "refuse"),
    ("name_with_truncated_sequence", lambda: base_with_marker(b'"L\xe2\x82"'), "refuse"),
    ("name_with_encoded_surrogate", lambda: base_with_marker(b'"L\xed\xa0\x80X"'), "refuse"),
    ("name_with_lone_surrogate_escape", lambda: base_with_marker(b'"L\\ud800X"'), "refuse"),
    ("name_with_nul_escape", lambda: base_with_marker(b'"L\\u0000X"'), "refuse"),
    ("name_with_control_escapes", lambda: base_with_marker(b'"L\\u0001\\u001b[31mX"'), "either"),
    ("name_with_escaped_pair", lambda: base_with_marker(b'"L\\ud83d\\ude00X"'), "open"),
    # Objects of host classes.
    ("object_of_block_record_class", changed(set_in(["namedObjects", "entries", "H"],
        {"type": "object", "class": "AcDbBlockTableRecord", "application": "X"})), "refuse"),
    ("object_of_layer_record_class", changed(set_in(["namedObjects", "entries", "H"],
        {"type": "object", "class": "AcDbLayerTableRecord", "application": "X"})), "refuse"),
    ("object_of_dictionary_class", changed(set_in(["namedObjects", "entries", "H"],
        {"type": "object", "class": "AcDbDictionary", "application": "X"})), "refuse"),
    ("object_of_proxy_class", changed(set_in(["namedObjects", "entries", "H"],
        {"type": "object", "class": "AcDbProxyObject", "application": "X"})), "refuse"),
    ("object_of_line_class", changed(set_in(["namedObjects", "entries", "H"],
        {"type": "object", "class": "AcDbLine", "application": "X"})), "refuse"),
    ("object_of_an_absent_module", changed(set_in(["namedObjects", "entries", "H"],
        {"type": "object", "class": "GoneObject", "application": "GONE", "fields": [1, "a"]})), "open"),
    # A name longer than the reader's first blocks of text.
    ("layer_name_of_five_thousand_letters", changed(lambda d: d["layers"].append({"name": "L" * 5000})), "open"),
]


# Tricky JSON texts, as a JSON conformance suite has them: each value is written
# into the drawing as an unknown field (which the reader parses and ignores), so
# that a valid text opens and an invalid one is refused at its place.
def with_value(literal):
    return lambda: text(BASE)[:-1] + b', "comment": ' + literal + b"}"


JSON_VALUES = [
    # Valid texts: the drawing opens.
    ("json_escapes", b'"\\"\\\\\\/\\b\\f\\n\\r\\t"', "open"),
    ("json_unicode_escape", b'"\\u00e9\\u20AC"', "open"),
    ("json_surrogate_pair", b'"\\ud834\\udd1e"', "open"),
    ("json_raw_utf8", '"é€𝄞"'.encode(), "open"),
    ("json_exponents", b"[1E2, 1e+2, 1e-2, -0, 0.5e1, -1.25E-3]", "open"),
    ("json_empty_containers", b'[[], {}, [{}], {"": []}]', "open"),
    ("json_empty_key", b'{"": 1}', "open"),
    ("json_blanks_around", b' \t\r\n [ 1 , \r\n 2 ] \t', "open"),
    ("json_literals", b"[true, false, null]", "open"),
    ("json_nested_a_hundred", b"[" * 100 + b"]" * 100, "open"),
    ("json_long_integer", b"123456789012345678901234567890", "either"),
    ("json_duplicate_keys", b'{"a": 1, "a": 2}', "either"),
    ("json_lone_low_surrogate", b'"\\udc00"', "either"),
    ("json_exponent_beyond_double", b"1e99999", "either"),
    ("json_exponent_below_double", b"1e-99999", "either"),
    # Invalid texts: refused at their place.
    ("json_trailing_comma_in_list", b"[1, 2,]", "refuse"),
    ("json_trailing_comma_in_object", b'{"a": 1,}', "refuse"),
    ("json_single_quotes", b"'a'", "refuse"),
    ("json_unquoted_key", b"{a: 1}", "refuse"),
    ("json_missing_colon", b'{"a" 1}', "refuse"),
    ("json_missing_value", b'{"a": }', "refuse"),
    ("json_leading_zero", b"012", "refuse"),
    ("json_plus_sign", b"+1", "refuse"),
    ("json_bare_fraction", b".5", "refuse"),
    ("json_trailing_dot", b"1.", "refuse"),
    ("json_empty_exponent", b"1e", "refuse"),
    ("json_exponent_sign_only", b"1e+", "refuse"),
    ("json_minus_only", b"-", "refuse"),
    ("json_double_minus", b"--1", "refuse"),
    ("json_hexadecimal", b"0x10", "refuse"),
    ("json_nan", b"NaN", "refuse"),
    ("json_infinity", b"-Infinity", "refuse"),
    ("json_comment", b"/* note */ 1", "refuse"),
    ("json_misspelled_literal", b"tru", "refuse"),
    ("json_capital_literal", b"True", "refuse"),
    ("json_raw_tab_in_string", b'"a\tb"', "refuse"),
    ("json_raw_newline_in_string", b'"a\nb"', "refuse"),
    ("json_unknown_escape", b'"\\x41"', "refuse"),
    ("json_short_unicode_escape", b'"\\u12"', "refuse"),
    ("json_unicode_escape_not_hex", b'"\\u12G4"', "refuse"),
    ("json_escape_at_the_end", b'"\\', "refuse"),
    ("json_unterminated_string", b'"abc', "refuse"),
    ("json_unclosed_list", b"[1, 2", "refuse"),
    ("json_list_closed_as_object", b"[1, 2}", "refuse"),
    ("json_nul_byte", b"[1,\x00 2]", "refuse"),
    ("json_nul_in_string", b'"a\x00b"', "refuse"),
    ("json_value_without_comma", b"[1 2]", "refuse"),
]

JSON_FILES = [
    # Whole files.
    ("file_empty", b"", "refuse"),
    ("file_of_blanks", b" \n\t ", "refuse"),
    ("file_truncated", text(BASE)[: len(text(BASE)) // 2], "refuse"),
    ("file_with_trailing_text", text(BASE) + b" x", "refuse"),
    ("file_of_two_objects", text(BASE) + b" {}", "refuse"),
    # A byte order mark at the start is skipped; anywhere else it is text.
    ("file_with_byte_order_mark", b"\xef\xbb\xbf" + text(BASE), "open"),
    ("file_with_byte_order_mark_twice", b"\xef\xbb\xbf" * 2 + text(BASE), "refuse"),
    ("file_of_a_byte_order_mark_alone", b"\xef\xbb\xbf", "refuse"),
    ("file_with_half_a_byte_order_mark", b"\xef\xbb" + text(BASE), "refuse"),
    ("file_in_utf16", text(BASE).decode().encode("utf-16"), "refuse"),
    ("file_a_number", b"1", "refuse"),
    ("file_a_string", b'"drawing"', "refuse"),
    ("file_null", b"null", "refuse"),
]

CASES += [(name, with_value(literal), expected) for name, literal, expected in JSON_VALUES]
CASES += [(name, raw(data), expected) for name, data, expected in JSON_FILES]

PLACE = r"line \d+, column \d+: "
NUL_NAME = r'a layer name "(\\u0000){33}"\.\.\. \(200 bytes\) holds U\+0000, which no text of a drawing may hold'


def with_unknown_field_first(rest):
    """An unknown field, then rest: the text of the drawing's other members."""
    return raw(b'{"comment": "a note", ' + rest + b"}")


# (name, make, message): refusals whose words matter.
MESSAGES = [
    # A zero byte is no end of the text: the refusal says what is there.
    ("file_of_a_zero_byte_first", raw(b"\x00" + text(BASE)),
     r"line 1, column 1: a value expected, found byte 0x00"),
    ("file_of_zero_bytes", raw(b"\x00" * 5000),
     r"line 1, column 1: a value expected, found byte 0x00"),
    ("file_of_a_blank_and_a_zero_byte", raw(b" \x00"),
     r"line 1, column 2: a value expected, found byte 0x00"),
    ("file_ending_in_blanks", raw(b" \n "), r"line 2, column 2: a value expected, found the end of the text"),
    ("zero_byte_in_a_name", lambda: base_with_marker(b'"L\x00X"'),
     PLACE + r"control character byte 0x00 in a string"),
    # A quoted text is escaped, then cut at 200 bytes between escapes.
    ("name_of_two_hundred_nul_escapes", lambda: base_with_marker(b'"' + b"\\u0000" * 200 + b'"'),
     PLACE + NUL_NAME),
    ("name_of_quotes_and_a_nul", lambda: base_with_marker(b'"' + b'\\"' * 150 + b'\\u0000"'),
     PLACE + r'a layer name "(\\"){100}"\.\.\. \(151 bytes\) holds U\+0000, .*'),
    ("name_of_two_byte_characters_and_a_nul",
     lambda: base_with_marker(b'"' + "é".encode() * 150 + b'\\u0000"'),
     PLACE + r'a layer name "(é){100}"\.\.\. \(301 bytes\) holds U\+0000, .*'),
    ("name_of_a_letter_two_byte_characters_and_a_nul",
     lambda: base_with_marker(b'"a' + "é".encode() * 150 + b'\\u0000"'),
     PLACE + r'a layer name "a(é){99}"\.\.\. \(302 bytes\) holds U\+0000, .*'),
    ("name_of_a_character_then_nul_escapes",
     lambda: base_with_marker(b'"abc' + b"\\u0000" * 40 + b'"'),
     PLACE + r'a layer name "abc(\\u0000){32}"\.\.\. \(43 bytes\) holds U\+0000, .*'),
    # The warnings met before a refusal do not come with it.
    ("unknown_field_then_a_trailing_comma", raw(b'{"a":"b",}'),
     r"line 1, column 10: a key in double quotes expected, found '}'"),
    ("unknown_field_then_an_unknown_entity",
     with_unknown_field_first(b'"blocks": [{"name": "*Model_Space", "entities": [{"type": "spline"}]}]'),
     PLACE + r'unknown entity type "spline"'),
    ("unknown_field_then_a_missing_layer",
     with_unknown_field_first(b'"blocks": [{"name": "*Model_Space", "entities": '
                              b'[{"type": "line", "layer": "NOPE", "odd": 1}]}]'),
     PLACE + r'layer "NOPE" does not exist'),
    # A circle's or an arc's radius is above 0, as an edge's is.
    ("circle_without_radius", changed(lambda d: model(d).append({"type": "circle", "center": [1, 1, 0]})),
     PLACE + r"the radius of a circle must be greater than 0"),
    ("circle_of_radius_zero", changed(lambda d: model(d).append({"type": "circle", "radius": 0})),
     PLACE + r"the radius of a circle must be greater than 0"),
    ("arc_of_negative_radius", changed(lambda d: model(d).append({"type": "arc", "radius": -2, "endAngle": 1})),
     PLACE + r"the radius of an arc must be greater than 0"),
    ("arc_without_radius", changed(lambda d: model(d).append({"type": "arc", "endAngle": 1})),
     PLACE + r"the radius of an arc must be greater than 0"),
    ("graphics_circle_of_radius_zero", changed(lambda d: model(d)[0]["graphics"].append(
        {"type": "circle", "radius": 0})), PLACE + r"the radius of a circle must be greater than 0"),
    ("edge_without_radius", changed(lambda d: model(d)[1]["edges"].append({"type": "circle"})),
     PLACE + r"the radius of an edge must be greater than 0"),
    # A longer key that begins with a field's name is not that field.
    ("circle_of_radius_zero_after_a_longer_key",
     changed(lambda d: model(d).append({"type": "circle", "radiusOld": 1, "radius": 0})),
     PLACE + r"the radius of a circle must be greater than 0"),
    # A record's name is a text of one character at least.
    ("layer_of_an_empty_name", changed(lambda d: d["layers"].append({"name": ""})),
     PLACE + r'a layer needs a "name" string'),
    ("block_of_an_empty_name", changed(lambda d: d["blocks"].append({"name": "", "entities": []})),
     PLACE + r'a block needs a "name" string'),
    # Two bytes of a byte order mark are no mark: the text starts with them.
    ("file_of_half_a_byte_order_mark_alone", raw(b"\xef\xbb"),
     r"line 1, column 1: a value expected, found byte 0xEF"),
]

CASES += [(name, make, "refuse", message) for name, make, message in MESSAGES]
