<?php
// A minimal PHP peer of the world list and the record post, written from docs/services.md, for
// side-by-side load tests only (bench/services/run-php-peer.sh). It stores records in the same
// `scores` table as karvolin-services, so one seeded database serves both.
declare(strict_types=1);

const PEER_TABLE = 'useKarvolin';
const PEER_MAX_ROWS = 30;

function peer_answer(int $status, string $text): void {
    http_response_code($status);
    header('Content-Type: text/plain; charset=utf-8');
    echo $text;
}

function peer_refuse(string $reason): void { peer_answer(400, 'bad request: ' . $reason); }

// The database named by KV_PEER_DSN (a PDO DSN: sqlite:/path or pgsql:host=...;dbname=...).
function peer_db(): PDO {
    static $db = null;
    if ($db !== null) return $db;
    $dsn = getenv('KV_PEER_DSN') ?: 'sqlite:' . __DIR__ . '/peer.db';
    $db = new PDO($dsn, getenv('KV_PEER_USER') ?: null, null,
                  [PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION, PDO::ATTR_PERSISTENT => true]);
    if (str_starts_with($dsn, 'sqlite:')) {
        $db->exec('PRAGMA busy_timeout = 5000');
        $db->exec('PRAGMA journal_mode = WAL');
        $db->exec('PRAGMA synchronous = FULL');
    }
    return $db;
}

// A required field sent once; null (after answering the refusal) otherwise.
function peer_field(string $name): ?string {
    // $_POST keeps only the last of a repeated field: count the names in the body itself.
    static $counts = null;
    if ($counts === null) {
        $counts = [];
        foreach (explode('&', file_get_contents('php://input')) as $pair) {
            $key = urldecode(explode('=', $pair, 2)[0]);
            $counts[$key] = ($counts[$key] ?? 0) + 1;
        }
    }
    if (($counts[$name] ?? 0) > 1) { peer_refuse("field $name sent more than once"); return null; }
    if (!isset($_POST[$name]) || !is_string($_POST[$name])) { peer_refuse("missing field $name"); return null; }
    return $_POST[$name];
}

function peer_number(string $name, int $high): ?int {
    $text = peer_field($name);
    if ($text === null) return null;
    if (!preg_match('/^[0-9]{1,10}$/', $text) || (int)$text > $high) {
        peer_refuse("$name must be a whole number from 0 to $high");
        return null;
    }
    return (int)$text;
}

function peer_table(): bool {
    $table = peer_field('table');
    if ($table === null) return false;
    if ($table !== PEER_TABLE) { peer_refuse('unknown table'); return false; }
    return true;
}

function peer_valid_name(string $name): bool {
    // preg with /u refuses text that is not UTF-8; the count of its matches is the code points.
    if ($name === '' || strlen($name) > 128 || str_contains($name, ';')) return false;
    $codePoints = preg_match_all('/./us', $name);
    if ($codePoints === false || $codePoints > 32) return false;
    // Control characters, direction marks, embeddings, overrides, isolates, line and paragraph separators.
    return !preg_match('/[\x{0000}-\x{001F}\x{007F}-\x{009F}\x{200E}\x{200F}\x{202A}-\x{202E}\x{2066}-\x{2069}\x{2028}\x{2029}]/u', $name);
}

function peer_valid_avatar(string $avatar): bool {
    if ($avatar === 'Null') return true;
    if (strlen($avatar) > 512 || preg_match('/[; \x00-\x1F]/', $avatar)) return false;
    $parts = parse_url($avatar);
    if ($parts === false || ($parts['scheme'] ?? '') !== 'https' || isset($parts['user'])) return false;
    $host = strtolower($parts['host'] ?? '');
    if ($host === '' || $host === 'localhost' || str_ends_with($host, '.local') || str_starts_with($host, '[')) return false;
    if (filter_var($host, FILTER_VALIDATE_IP) !== false)
        return filter_var($host, FILTER_VALIDATE_IP, FILTER_FLAG_NO_PRIV_RANGE | FILTER_FLAG_NO_RES_RANGE) !== false;
    return true;
}
