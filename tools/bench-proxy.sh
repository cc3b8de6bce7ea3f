# Sourced by the benchmarks: with "proxy", vi_bench_proxy_start DIR starts tinyproxy on loopback
# with Basic credentials (tests/fixtures/tinyproxy_server.py) and exports VI_BENCH_PROXY
# (host:port), VI_BENCH_PROXY_USER, VI_BENCH_PROXY_PASSWORD and VI_BENCH_CURL_CONFIG, a curl
# configuration file with the credentials, so that they appear on no command line.
# vi_bench_proxy_stop DIR stops it.
vi_bench_proxy=(/usr/bin/python3 "$root/tests/fixtures/tinyproxy_server.py")
vi_bench_proxy_start() {
  "${vi_bench_proxy[@]}" start --dir "$1"
  [ -f "$1/skip" ] && { cat "$1/skip"; exit 1; }
  export VI_BENCH_PROXY="127.0.0.1:$(cat "$1/port")"
  export VI_BENCH_PROXY_USER=$(sed -n 1p "$1/credentials")
  export VI_BENCH_PROXY_PASSWORD=$(sed -n 2p "$1/credentials")
  export VI_BENCH_CURL_CONFIG="$1/curlrc"
  (umask 077 && printf 'proxy-user = "%s:%s"\n' "$VI_BENCH_PROXY_USER" "$VI_BENCH_PROXY_PASSWORD" \
    >"$VI_BENCH_CURL_CONFIG")
  echo "through tinyproxy at $VI_BENCH_PROXY"
}
vi_bench_proxy_stop() { "${vi_bench_proxy[@]}" stop --dir "$1" >/dev/null 2>&1 || true; }
