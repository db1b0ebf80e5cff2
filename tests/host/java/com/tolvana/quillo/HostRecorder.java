package com.tolvana.quillo;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;

// Test stand-in for the host's bookkeeping: every fixture method of the four host classes records
// its call here, answers its question from a table and can be told to throw.
public final class HostRecorder {
    private static final List<String> calls = new ArrayList<>();
    private static final List<Object[]> arguments = new ArrayList<>();
    private static final Map<String, Boolean> answers = new HashMap<>();
    private static final Set<String> failing = new HashSet<>();

    private HostRecorder() {}

    static synchronized void record(String cls, String method, String signature, Object... args) {
        if (failing.contains(method)) {
            throw new IllegalStateException(method + " fails on purpose");
        }
        StringBuilder line = new StringBuilder();
        line.append(cls).append('.').append(method).append(signature).append('[');
        for (int i = 0; i < args.length; ++i) {
            if (i > 0) line.append(',');
            Object arg = args[i];
            if (arg instanceof String) {
                line.append('"').append(escape((String) arg)).append('"');
            } else {
                line.append(String.valueOf(arg));
            }
        }
        line.append(']');
        calls.add(line.toString());
        arguments.add(args);
    }

    static synchronized boolean answer(String method) {
        Boolean value = answers.get(method);
        return value != null && value;
    }

    // Non-ASCII characters as \\uXXXX of their UTF-16 units, so that the test reads plain ASCII and
    // sees each surrogate half.
    static String escape(String text) {
        StringBuilder out = new StringBuilder();
        for (int i = 0; i < text.length(); ++i) {
            char c = text.charAt(i);
            if (c >= 0x20 && c < 0x7f && c != '\\' && c != '"') {
                out.append(c);
            } else {
                out.append(String.format("\\u%04x", (int) c));
            }
        }
        return out.toString();
    }

    public static synchronized int count() { return calls.size(); }

    public static synchronized String call(int index) { return calls.get(index); }

    // The string argument as received, for the way back.
    public static synchronized String stringArgument(int call, int index) {
        return (String) arguments.get(call)[index];
    }

    public static synchronized void clear() {
        calls.clear();
        arguments.clear();
        answers.clear();
        failing.clear();
    }

    public static synchronized void setAnswer(String method, boolean value) { answers.put(method, value); }

    public static synchronized void failOn(String method) { failing.add(method); }

    // A text made on the Java side: Vietnamese with a character outside the Basic Multilingual
    // Plane (U+1F437 pig face, a surrogate pair).
    public static String sampleText() { return "Heo nh\u1edb b\u1ea1n r\u1ea5t nhi\u1ec1u \uD83D\uDC37"; }
}
