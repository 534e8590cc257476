// The game's music and effects through WebAudio: the same synthesised clips
// as on the desktop, made by the synthesiser in a worker so the page never
// waits for them. Browsers let sound start only from a tap: until then, and
// until its clip is made, a looping clip waits and starts when it can; a
// one-shot that cannot play at once is not played late.
export class Sound {
    constructor() {
        this.channels = new Map();  // the game's channel -> {clip, loop, volume, source, gain}
        this.clips = new Map();     // name -> AudioBuffer
        this.context = null;
        this.visible = true;
    }

    // Makes the clips, off the main thread.
    prepare() {
        if (this.worker) return;
        this.worker = new Worker('synth-worker.js');
        this.pending = [];
        this.worker.onmessage = e => (this.context ? this.clipMade(e.data) : this.pending.push(e.data));
        this.worker.onerror = e => console.error(`ERROR the sound worker failed: ${e.message}`);
    }

    // From the first tap or key on.
    start() {
        const Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) {
            console.log('No WebAudio: the game runs silent');
            return;
        }
        this.prepare();
        if (!this.context) {
            this.context = new Context();
            for (const clip of this.pending.splice(0)) this.clipMade(clip);
        }
        if (this.visible && this.context.state !== 'running') this.context.resume();
    }

    // A hidden page is silent.
    setVisible(visible) {
        this.visible = visible;
        if (!this.context) return;
        if (visible) this.context.resume();
        else this.context.suspend();
    }

    clipMade({ name, rate, channels, samples }) {
        const frames = samples.length / channels;
        const buffer = this.context.createBuffer(channels, frames, rate);
        for (let c = 0; c < channels; ++c) {
            const out = buffer.getChannelData(c);
            for (let i = 0; i < frames; ++i) out[i] = samples[i * channels + c] / 32768;
        }
        this.clips.set(name, buffer);
        for (const [id, channel] of this.channels) if (channel.clip === name && !channel.source) this.begin(channel, id);
    }

    // What is heard, for tools and tests.
    summary() {
        return {
            context: this.context ? this.context.state : 'not started',
            clips: [...this.clips.keys()].sort(),
            playing: [...this.channels.values()].filter(c => c.source).map(c => c.clip),
        };
    }

    play(id, clip, loop, volume) {
        const channel = { clip, loop, volume, source: null, gain: null };
        const ready = this.context && this.clips.has(clip);
        if (!loop && !ready) return;
        this.channels.set(id, channel);
        if (ready) this.begin(channel, id);
    }

    begin(channel, id) {
        const ctx = this.context;
        channel.gain = ctx.createGain();
        channel.gain.gain.value = channel.volume;
        channel.source = ctx.createBufferSource();
        channel.source.buffer = this.clips.get(channel.clip);
        channel.source.loop = channel.loop;
        channel.source.connect(channel.gain).connect(ctx.destination);
        if (!channel.loop) channel.source.onended = () => this.channels.delete(id);
        channel.source.start();
    }

    stop(id) {
        const channel = this.channels.get(id);
        if (!channel) return;
        this.channels.delete(id);
        if (channel.source) channel.source.stop();
    }

    setVolume(id, volume) {
        const channel = this.channels.get(id);
        if (!channel) return;
        channel.volume = volume;
        if (channel.gain) channel.gain.gain.value = volume;
    }
}
