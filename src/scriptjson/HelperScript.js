// Helper functions that every document engine runs before anything else.
// Document operations are short expressions that call these by name.

// Pushes the string, number and boolean members of str_json onto the global
// str_all (which the caller creates), descending into object and array members
// where they are met when recursion is true.
function get__nodeValue(str_json, recursion) {
    for (var i in str_json) {
        var tag = Object.prototype.toString.call(str_json[i]);
        if (tag == '[object Object]' || tag == '[object Array]') {
            if (recursion)
                get__nodeValue(str_json[i], recursion);
        } else if (tag == '[object String]' || tag == '[object Number]' ||
                   tag == '[object Boolean]') {
            str_all.push(str_json[i]);
        }
    }
    return str_all;
}

// The length of an array; 0 for anything else.
function get__count(c) {
    if (Object.prototype.toString.call(c) == '[object Array]')
        return c.length;
    return 0;
}

// The member names of a plain object, one per line; '' for anything else.
function get__name_All(a) {
    if (Object.prototype.toString.call(a) != '[object Object]')
        return '';
    var names = [];
    for (var name in a) {
        if (typeof a[name] != 'function')
            names.push(name);
    }
    return names.join('\r\n');
}

// Merges source into target: an array target gets source's elements at its
// end; otherwise scalar and null members are replaced or added, and object and
// array members are merged member by member.
function get__extend(target, source) {
    if (Object.prototype.toString.call(target) == '[object Array]') {
        if (source != null) {
            for (var k = 0; k < source.length; k++)
                target.push(source[k]);
        }
        return target;
    }
    for (var obj in source) {
        switch (typeof target[obj]) {
        case 'string':
        case 'boolean':
        case 'number':
        case 'undefined':
            target[obj] = source[obj];
            break;
        case 'object':
            if (target[obj] === null)
                target[obj] = source[obj];
            else
                target[obj] = get__extend(target[obj], source[obj]);
            break;
        default:
            // Functions, such as the inherited toJSONString, stay.
            break;
        }
    }
    return target;
}

// JSON for engines that have none of their own; an engine's own functions are
// kept. The fallback writes compact JSON and ignores indentation.
var JSON;
if (typeof JSON !== 'object' || JSON === null)
    JSON = {};

(function () {
    var escapes = {
        '"': '\\"', '\\': '\\\\', '\b': '\\b', '\f': '\\f', '\n': '\\n', '\r': '\\r', '\t': '\\t'
    };

    function quote(text) {
        var out = '"';
        for (var n = 0; n < text.length; n++) {
            var c = text.charAt(n);
            var code = text.charCodeAt(n);
            if (escapes.hasOwnProperty(c))
                out += escapes[c];
            else if (code < 0x20 || code == 0x2028 || code == 0x2029)
                out += '\\u' + ('0000' + code.toString(16)).slice(-4);
            else
                out += c;
        }
        return out + '"';
    }

    function isArray(value) {
        return Object.prototype.toString.call(value) == '[object Array]';
    }

    if (typeof Date.prototype.toJSON !== 'function') {
        Date.prototype.toJSON = function () {
            if (!isFinite(this.valueOf()))
                return null;
            function two(n) { return n < 10 ? '0' + n : '' + n; }
            return this.getUTCFullYear() + '-' + two(this.getUTCMonth() + 1) + '-' +
                   two(this.getUTCDate()) + 'T' + two(this.getUTCHours()) + ':' +
                   two(this.getUTCMinutes()) + ':' + two(this.getUTCSeconds()) + 'Z';
        };
        String.prototype.toJSON = Number.prototype.toJSON = Boolean.prototype.toJSON =
            function () { return this.valueOf(); };
    }

    if (typeof JSON.stringify !== 'function') {
        JSON.stringify = function (value, replacer) {
            var allowed = null;
            if (isArray(replacer)) {
                allowed = {};
                for (var a = 0; a < replacer.length; a++)
                    allowed[String(replacer[a])] = true;
            }
            function write(holder, key) {
                var v = holder[key];
                if (v && typeof v === 'object' && typeof v.toJSON === 'function')
                    v = v.toJSON(key);
                if (typeof replacer === 'function')
                    v = replacer.call(holder, key, v);
                switch (typeof v) {
                case 'string':
                    return quote(v);
                case 'number':
                    return isFinite(v) ? String(v) : 'null';
                case 'boolean':
                    return String(v);
                case 'object':
                    if (v === null)
                        return 'null';
                    var parts = [];
                    if (isArray(v)) {
                        for (var n = 0; n < v.length; n++) {
                            var item = write(v, n);
                            parts.push(item === undefined ? 'null' : item);
                        }
                        return '[' + parts.join(',') + ']';
                    }
                    for (var name in v) {
                        if (!Object.prototype.hasOwnProperty.call(v, name))
                            continue;
                        if (allowed && !allowed.hasOwnProperty(name))
                            continue;
                        var member = write(v, name);
                        if (member !== undefined)
                            parts.push(quote(name) + ':' + member);
                    }
                    return '{' + parts.join(',') + '}';
                default:
                    return undefined;
                }
            }
            return write({'': value}, '');
        };
    }

    if (typeof JSON.parse !== 'function') {
        JSON.parse = function (text, reviver) {
            var source = String(text);
            var at = 0;

            function fail(what) {
                throw new SyntaxError('JSON.parse: ' + what + ' at ' + at);
            }
            function space() {
                while (at < source.length && ' \t\r\n'.indexOf(source.charAt(at)) >= 0)
                    at++;
            }
            function expect(word) {
                if (source.substr(at, word.length) !== word)
                    fail('unexpected text');
                at += word.length;
            }
            function string() {
                var out = '';
                at++;
                while (at < source.length) {
                    var c = source.charAt(at++);
                    if (c === '"')
                        return out;
                    if (c.charCodeAt(0) < 0x20)
                        fail('control character in string');
                    if (c !== '\\') {
                        out += c;
                        continue;
                    }
                    c = source.charAt(at++);
                    var simple = {'"': '"', '\\': '\\', '/': '/', b: '\b', f: '\f', n: '\n',
                                  r: '\r', t: '\t'};
                    if (simple.hasOwnProperty(c)) {
                        out += simple[c];
                    } else if (c === 'u' && /^[0-9a-fA-F]{4}$/.test(source.substr(at, 4))) {
                        out += String.fromCharCode(parseInt(source.substr(at, 4), 16));
                        at += 4;
                    } else {
                        fail('bad escape');
                    }
                }
                fail('unterminated string');
            }
            function number() {
                var match = /^-?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?/.exec(source.substr(at));
                if (!match)
                    fail('bad number');
                at += match[0].length;
                return Number(match[0]);
            }
            function value() {
                space();
                var c = source.charAt(at);
                if (c === '{') {
                    var object = {};
                    at++;
                    space();
                    if (source.charAt(at) === '}') {
                        at++;
                        return object;
                    }
                    for (;;) {
                        space();
                        if (source.charAt(at) !== '"')
                            fail('member name expected');
                        var name = string();
                        space();
                        expect(':');
                        object[name] = value();
                        space();
                        if (source.charAt(at) === '}') {
                            at++;
                            return object;
                        }
                        expect(',');
                    }
                }
                if (c === '[') {
                    var array = [];
                    at++;
                    space();
                    if (source.charAt(at) === ']') {
                        at++;
                        return array;
                    }
                    for (;;) {
                        array.push(value());
                        space();
                        if (source.charAt(at) === ']') {
                            at++;
                            return array;
                        }
                        expect(',');
                    }
                }
                if (c === '"')
                    return string();
                if (c === 't') {
                    expect('true');
                    return true;
                }
                if (c === 'f') {
                    expect('false');
                    return false;
                }
                if (c === 'n') {
                    expect('null');
                    return null;
                }
                return number();
            }
            function revive(holder, key) {
                var v = holder[key];
                if (v && typeof v === 'object') {
                    for (var name in v) {
                        if (!Object.prototype.hasOwnProperty.call(v, name))
                            continue;
                        var revived = revive(v, name);
                        if (revived === undefined)
                            delete v[name];
                        else
                            v[name] = revived;
                    }
                }
                return reviver.call(holder, key, v);
            }

            var result = value();
            space();
            if (at < source.length)
                fail('unexpected text after the value');
            return typeof reviver === 'function' ? revive({'': result}, '') : result;
        };
    }

    if (typeof Object.prototype.toJSONString !== 'function') {
        Object.prototype.toJSONString = function (filter) {
            return JSON.stringify(this, filter);
        };
        Object.prototype.parseJSON = function (filter) {
            return JSON.parse(this, filter);
        };
    }
}());
